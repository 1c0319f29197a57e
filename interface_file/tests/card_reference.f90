! Reference fields for the card tests of the interface file: numbers
! written with 1PE16.8 and 1PE24.16, and fields read with BN,E16.8 and
! BN,E24.16, by gfortran. Build and run:
!   gfortran card_reference.f90 -o card_reference && ./card_reference > card_reference.txt
program card_reference
  implicit none
  real(8), parameter :: w(12) = [2.5d0, -2.5d0, 0.d0, 1.d0, 0.1d0, 123456789.d0, 1.d-30, -9.87654321d25, &
                                 3.14159265358979d0, 1.d100, 6.02214076d23, 0.99999999999d0]
  character(len=16), parameter :: r16(11) = [character(len=16) :: '              25', '         1.0D+01', &
      '          1.0+01', '           -.5E1', '  2.50000000E+00', '    1 . 5 E 0 2 ', '                ', &
      '           1.E-3', '         -7.25d2', '  12345678901234', '            +3.5']
  character(len=24), parameter :: r24(5) = [character(len=24) :: '                      25', &
      '  2.5000000000000000E+00', '                 1.0D+01', '         1234567890123456', &
      '                -1.25-01']
  integer :: k
  real(8) :: v
  character(len=24) :: f
  do k = 1, size(w)
    write(*,'(A,ES25.16E3,A,1P,E16.8,A)') 'W16|', w(k), '|', w(k), '|'
    write(*,'(A,ES25.16E3,A,1P,E24.16,A)') 'W24|', w(k), '|', w(k), '|'
  end do
  do k = 1, size(r16)
    f(1:16) = r16(k)
    read(f(1:16), '(BN,E16.8)') v
    write(*,'(A,A,A,ES25.16E3)') 'R16|', r16(k), '|', v
  end do
  do k = 1, size(r24)
    f = r24(k)
    read(f, '(BN,E24.16)') v
    write(*,'(A,A,A,ES25.16E3)') 'R24|', r24(k), '|', v
  end do
end program
