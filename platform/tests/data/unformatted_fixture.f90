! Writes unformatted.bin, the gfortran-written unformatted sequential file
! that the unit tests read back record by record:
!   1: integers 7 and -2
!   2: reals 1.5, -0.25, 1.0e10, 3.4028235e38, 1.0e-40 (subnormal)
!   3: double 0.1d0 and the text "WAMIT   "
!   4: an empty record
!   5: 8-byte integer -9223372036854775807 and logical .true.
!   6: reals i/4 for i = 1..300
!
! Regenerate (from this folder):
!   gfortran -o /tmp/unformatted_fixture unformatted_fixture.f90 && /tmp/unformatted_fixture
program unformatted_fixture
  implicit none
  integer :: i
  real(4) :: r(300)
  do i = 1, 300
    r(i) = real(i) / 4.0
  end do
  open(10, file='unformatted.bin', form='unformatted', access='sequential', status='replace')
  write(10) 7, -2
  write(10) 1.5, -0.25, 1.0e10, 3.4028235e38, 1.0e-40
  write(10) 0.1d0, 'WAMIT   '
  write(10)
  write(10) -9223372036854775807_8, .true.
  write(10) r
  close(10)
end program unformatted_fixture
