// liskavor: statistical post-processor of wave responses.
#include <cstdio>

int main(int, char**) {
  std::puts("LISKAVOR  Statistical Post-processor of Wave Responses");
  return 0;
}
