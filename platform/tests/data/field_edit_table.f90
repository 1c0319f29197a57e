! Writes the reference table of single fields used by the field-editing
! tests: the numbers that the message, dump and report writers put into
! their lines, each with the edit descriptor of its field, one line each:
!   <writer> <kind> <bits in hex> <format>|<field as written>|
! kind D is an 8-byte real, J an 8-byte integer, L a logical (bits 1 or 0).
! The writer names who writes such fields: kaplin (the file system's
! reports), molink (environment messages), nmerrout (numerical library
! messages, $-fields: I, F, 1PE, G), machine (" ERROR nnnn IN "), rkdump
! (database dump columns), utx (I/O error texts).
!
! Regenerate (from this folder):
!   gfortran -o /tmp/field_edit_table field_edit_table.f90 && /tmp/field_edit_table > field_edit_table.txt
program field_edit_table
  implicit none

  ! Integers.
  call fj('kaplin', '(I3)', -5_8)
  call fj('kaplin', '(I3)', 0_8)
  call fj('kaplin', '(I3)', -99_8)
  call fj('kaplin', '(I3)', -100_8)
  call fj('kaplin', '(I4)', 12345_8)
  call fj('kaplin', '(I4)', 2026_8)
  call fj('kaplin', '(I2.2)', 5_8)
  call fj('kaplin', '(I2.2)', 0_8)
  call fj('kaplin', '(I2.2)', 59_8)
  call fj('kaplin', '(I20)', 9223372036854775807_8)
  call fj('kaplin', '(I20)', -9223372036854775807_8 - 1)
  call fj('kaplin', '(I15)', -1234567890123_8)
  call fj('molink', '(I4)', 36_8)
  call fj('molink', '(I4)', -999_8)
  call fj('molink', '(I4)', -1000_8)
  call fj('molink', '(I3)', 999_8)
  call fj('molink', '(I3)', 1000_8)
  call fj('molink', '(I2)', 99_8)
  call fj('molink', '(I2)', 100_8)
  call fj('molink', '(I2)', -9_8)
  call fj('molink', '(I2)', -10_8)
  call fj('nmerrout', '(I1)', 7_8)
  call fj('nmerrout', '(I1)', -1_8)
  call fj('nmerrout', '(I5)', 2147483647_8)
  call fj('nmerrout', '(I10)', -2147483647_8 - 1)
  call fj('machine', '(I4)', 1_8)
  call fj('machine', '(I4)', 9999_8)
  call fj('machine', '(I4)', 10000_8)
  call fj('machine', '(I4)', -999_8)
  call fj('machine', '(I4)', -1000_8)
  call fj('rkdump', '(I11)', 16384_8)
  call fj('rkdump', '(I11)', -2147483647_8 - 1)
  call fj('rkdump', '(I11)', 123456789012_8)
  call fj('rkdump', '(I34)', 2147483647_8)
  call fj('rkdump', '(I5)', -1_8)
  call fj('rkdump', '(I5)', 100000_8)
  call fj('rkdump', '(I14)', -9223372036854775807_8 - 1)
  call fj('utx', '(I6)', 0_8)
  call fj('utx', '(I6)', -1_8)
  call fj('utx', '(I6)', 608_8)
  call fj('utx', '(I6)', 999999_8)
  call fj('utx', '(I6)', 1000000_8)
  call fj('utx', '(I6)', -99999_8)
  call fj('utx', '(I6)', -100000_8)

  ! Fixed point.
  call fd('kaplin', '(F4.2)', -0.5d0)
  call fd('kaplin', '(F8.3)', 0.5d0)
  call fd('kaplin', '(F8.3)', 0.0d0)
  call fd('kaplin', '(F8.3)', 1.0d0/3.0d0)
  call fd('kaplin', '(F8.3)', 1234.5678d0)
  call fd('kaplin', '(F8.3)', 12345.678d0)
  call fd('kaplin', '(F8.3)', 0.0005d0)
  call fd('kaplin', '(F8.3)', 0.0015d0)
  call fd('kaplin', '(F8.2)', 1.0d0)
  call fd('kaplin', '(F8.2)', 2.675d0)
  call fd('kaplin', '(F8.2)', 99999.995d0)
  call fd('molink', '(F4.2)', -0.5d0)
  call fd('molink', '(F4.2)', 0.5d0)
  call fd('molink', '(F4.2)', -0.004d0)
  call fd('molink', '(F4.2)', 9.999d0)
  call fd('molink', '(F9.3)', 180.0d0)
  call fd('molink', '(F9.3)', -45.0d0)
  call fd('molink', '(F9.3)', 57.29577951308232d0)
  call fd('molink', '(F9.3)', -99999.9996d0)
  call fd('molink', '(F9.3)', 1.0d6)
  call fd('molink', '(F5.1)', -0.04d0)
  call fd('molink', '(F3.0)', -0.4d0)
  call fd('nmerrout', '(F4.2)', -0.5d0)
  call fd('nmerrout', '(F6.2)', -0.5d0)
  call fd('nmerrout', '(F4.1)', -0.05d0)
  call fd('nmerrout', '(F7.3)', 3.14159265358979d0)
  call fd('nmerrout', '(F7.3)', -123.4567d0)
  call fd('nmerrout', '(F7.3)', 1.0d300)

  ! Exponent and general forms of the numerical library's $-fields.
  call fd('nmerrout', '(1PE10.3)', 1.5d0)
  call fd('nmerrout', '(1PE10.3)', -1.5d-5)
  call fd('nmerrout', '(1PE10.3)', 0.0d0)
  call fd('nmerrout', '(1PE9.3)', -1.5d-5)
  call fd('nmerrout', '(1PE10.3)', 1.0d100)
  call fd('nmerrout', '(1PE10.3)', 2.5d-300)
  call fd('nmerrout', '(1PE8.1)', 9.96d0)
  call fd('nmerrout', '(1PE12.5)', 6.02214076d23)
  call fd('nmerrout', '(G10.3)', 1.5d0)
  call fd('nmerrout', '(G10.3)', -0.5d0)
  call fd('nmerrout', '(G10.3)', 0.0d0)
  call fd('nmerrout', '(G10.3)', 999.4d0)
  call fd('nmerrout', '(G10.3)', 999.6d0)
  call fd('nmerrout', '(G10.3)', 0.0999d0)
  call fd('nmerrout', '(G10.3)', 0.09996d0)
  call fd('nmerrout', '(G10.3)', 12345.0d0)
  call fd('nmerrout', '(G8.3)', -12345.0d0)
  call fd('nmerrout', '(G12.5)', 1.0d-3)

  ! Logicals.
  call fl('kaplin', '(L8)', .false.)
  call fl('kaplin', '(L1)', .true.)

contains

  ! The format with a marker after the field, so that trailing blanks of the
  ! field are kept: "(F7.3)" becomes "(F7.3,"|")".
  function marked(fmt) result(m)
    character(len=*), intent(in) :: fmt
    character(len=32) :: m
    m = fmt(1:len_trim(fmt) - 1) // ',"|")'
  end function marked

  subroutine emit(writer, kind, hex, fmt, out)
    character(len=*), intent(in) :: writer, kind, hex, fmt, out
    write(*, '(A,1X,A,1X,A,1X,A,"|",A,"|")') writer, kind, hex, fmt, out(1:index(out, '|') - 1)
  end subroutine emit

  subroutine fj(writer, fmt, v)
    character(len=*), intent(in) :: writer, fmt
    integer(8), intent(in) :: v
    character(len=80) :: out
    character(len=16) :: hex
    write(out, marked(fmt)) v
    write(hex, '(Z16.16)') v
    call emit(writer, 'J', hex, fmt, out)
  end subroutine fj

  subroutine fd(writer, fmt, v)
    character(len=*), intent(in) :: writer, fmt
    real(8), intent(in) :: v
    character(len=80) :: out
    character(len=16) :: hex
    write(out, marked(fmt)) v
    write(hex, '(Z16.16)') transfer(v, 0_8)
    call emit(writer, 'D', hex, fmt, out)
  end subroutine fd

  subroutine fl(writer, fmt, v)
    character(len=*), intent(in) :: writer, fmt
    logical, intent(in) :: v
    character(len=80) :: out
    write(out, marked(fmt)) v
    call emit(writer, 'L', merge('1', '0', v), fmt, out)
  end subroutine fl

end program field_edit_table
