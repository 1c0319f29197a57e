! Writes reference fields for the edit-descriptor test: reads lines of
! "format value" (the value as decimal text) and prints, for each,
! "format|value|field|", the field being what this compiler's run time
! writes with the format. Regenerate with:
!   gfortran -o ref lexlib_edit_reference.f90
!   ./ref < lexlib_edit_cases.txt > lexlib_edit_reference.txt
program edit_reference
  implicit none
  character(len=20) :: fmt
  character(len=40) :: valtext
  character(len=80) :: line, field
  double precision :: x
  integer :: ios, blank, w
  do
    read (*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    if (len_trim(line) == 0) cycle
    blank = index(line, ' ')
    fmt = line(1:blank-1)
    valtext = adjustl(line(blank+1:))
    read (valtext, *) x
    field = ' '
    write (field, fmt) x
    w = field_width(fmt)
    write (*, '(A)') trim(fmt) // '|' // trim(valtext) // '|' // field(1:w) // '|'
  end do
contains
  ! The w of the one descriptor in the format.
  integer function field_width(f)
    character(len=*), intent(in) :: f
    integer :: i, j
    i = scan(f, 'FEDGfedg')
    j = i + 1
    do while (index('0123456789', f(j:j)) > 0)
      j = j + 1
    end do
    read (f(i+1:j-1), *) field_width
  end function
end program
