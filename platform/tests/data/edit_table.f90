! Writes the reference table of edit-descriptor output used by the
! formatting tests: one line per value and format,
!   <kind> <bits in hex> <format>|<field as written>|
! kind R is a 4-byte real, D an 8-byte real, I a 4-byte integer, J an
! 8-byte integer.
!
! Each field is written with a marker after it, so that its trailing blanks
! (those of G editing) are kept.
!
! Regenerate (from this folder):
!   gfortran -o /tmp/edit_table edit_table.f90 && /tmp/edit_table > edit_table.txt
program edit_table
  implicit none
  integer, parameter :: nr = 52, nrf = 32, nd = 22, ndf = 14, ni = 14, nif = 9
  real(4) :: rv(nr), zero4, inf4, nan4
  real(8) :: dv(nd)
  integer(4) :: iv(ni)
  integer(8) :: jv(4)
  character(len=16) :: rf(nrf), df(ndf), ifm(nif)
  character(len=80) :: out
  integer :: i, j, k

  zero4 = 0.0
  inf4 = huge(zero4)
  inf4 = inf4 * 10.0
  nan4 = inf4 - inf4

  rv = [ 0.1, 0.0999999, 0.09999999, 0.099995, 0.0995, 0.05, 0.5, 0.25, 0.125, 0.375, &
         1.0, 2.5, 3.5, 9.5, 9.95, 9.99, 9.999, 9.9999, 9.99995, 99.95, 99.995, 99.9949, &
         999.5, 9999.5, 99999.5, 999999.5, 1.0e5, 1.0e6, 123.456, 1234567.0, 1.0e10, &
         1.0e-5, 1.0e-10, 1.0e-30, 3.1415927, 0.6666667, 0.0, -0.0, -0.1, -1.0, -9.99, &
         -99.995, -123.456, -1.0e-5, -1.0e10, 1.7014118e38, 3.4028235e38, 1.1754944e-38, &
         1.0e-40, inf4, -inf4, nan4 ]
  rf = [ character(len=16) :: '(F7.3)', '(F10.4)', '(F5.1)', '(F3.0)', '(F4.1)', '(F8.2)', &
         '(F12.6)', '(F6.0)', '(F4.3)', '(F5.3)', '(F15.2)', '(1PE12.4)', '(1PE10.3)', &
         '(1PE9.2)', '(1PE8.1)', '(1PE14.6E3)', '(E12.4)', '(E10.3)', '(E9.2)', &
         '(1PG12.4)', '(1PG10.3)', '(1PG14.6)', '(1PG15.7)', '(1PG8.2)', '(G12.4)', &
         '(G10.3)', '(1PG12.6)', '(SP,F9.3)', '(1PD12.4)', '(2PE12.4)', '(1PG7.4)', &
         '(G6.3)' ]

  dv = [ 0.1d0, 0.0999999d0, 0.09999999999999d0, 1.0d0/3.0d0, 2.0d0/3.0d0, 0.5d0, 2.5d0, &
         9.99999999999995d0, 99999999999999.5d0, 1.0d100, 1.0d-100, 1.0d300, &
         1.7976931348623157d308, 2.2250738585072014d-308, 123456789.123456789d0, &
         -0.0d0, 0.0d0, -1.0d-300, 1.0d15, 0.001d0, -0.001d0, 12345.678901234d0 ]
  df = [ character(len=16) :: '(F20.10)', '(F12.3)', '(1PE24.15)', '(1PE12.4)', '(1PE22.14E3)', &
         '(1PG24.14)', '(1PG20.11)', '(1PG12.4)', '(D24.16)', '(E12.4)', '(G24.14)', &
         '(F8.2)', '(1PE10.3)', '(1PG24.14E3)' ]

  iv = [ 0, 1, -1, 7, 12345, -12345, 99999, 100000, -9999, 123, 2147483647, -2147483647 - 1, &
         1000, -10 ]
  ifm = [ character(len=16) :: '(I5)', '(I1)', '(I3)', '(I10)', '(I6.4)', '(I5.0)', '(I11)', &
          '(SP,I6)', '(I4.4)' ]
  jv = [ 9223372036854775807_8, -9223372036854775807_8 - 1, 4294967296_8, -1_8 ]

  do i = 1, nr
    do j = 1, nrf
      write(out, marked(rf(j))) rv(i)
      k = index(out, '|') - 1
      write(*, '(A,1X,Z8.8,1X,A,"|",A,"|")') 'R', transfer(rv(i), 0), trim(rf(j)), out(1:k)
    end do
  end do
  do i = 1, nd
    do j = 1, ndf
      write(out, marked(df(j))) dv(i)
      k = index(out, '|') - 1
      write(*, '(A,1X,Z16.16,1X,A,"|",A,"|")') 'D', transfer(dv(i), 0_8), trim(df(j)), out(1:k)
    end do
  end do
  do i = 1, ni
    do j = 1, nif
      write(out, marked(ifm(j))) iv(i)
      k = index(out, '|') - 1
      write(*, '(A,1X,Z8.8,1X,A,"|",A,"|")') 'I', iv(i), trim(ifm(j)), out(1:k)
    end do
  end do
  do i = 1, 4
    write(out, '(I20)') jv(i)
    write(*, '(A,1X,Z16.16,1X,A,"|",A,"|")') 'J', jv(i), '(I20)', out(1:20)
    write(out, '(I19)') jv(i)
    write(*, '(A,1X,Z16.16,1X,A,"|",A,"|")') 'J', jv(i), '(I19)', out(1:19)
  end do
contains
  ! The format with a marker after the field, so that trailing blanks of the
  ! field are kept: "(F7.3)" becomes "(F7.3,"|")".
  function marked(fmt) result(m)
    character(len=*), intent(in) :: fmt
    character(len=32) :: m
    m = fmt(1:len_trim(fmt) - 1) // ',"|")'
  end function marked
end program edit_table
