! Writes subrecords.bin: unformatted sequential records split into
! sub-records of at most 8 bytes, as gfortran splits records above its
! sub-record limit (2147483639 bytes by default):
!   1: integers 1 to 5
!   2: integer 42
!   3: double 2.5d0 and integer -7
!
! Regenerate (from this folder):
!   gfortran -fmax-subrecord-length=8 -o /tmp/subrecord_fixture subrecord_fixture.f90
!   /tmp/subrecord_fixture
program subrecord_fixture
  implicit none
  integer :: i
  open(10, file='subrecords.bin', form='unformatted', access='sequential', status='replace')
  write(10) (i, i = 1, 5)
  write(10) 42
  write(10) 2.5d0, -7
  close(10)
end program subrecord_fixture
