# The sanitizer build of the tests (scripts/test-sanitized.sh builds it into build-sanitized/):
# AddressSanitizer and UndefinedBehaviorSanitizer over every library, program and test. GCC's
# "undefined" leaves out float-cast-overflow, the conversion of a double that does not fit into an
# integer, which is what a JSON number or a stored value out of range turns into: it is named on
# its own. Every report ends the program, so a finding fails its test instead of scrolling past.
option(VELMORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VELMORA_SANITIZE)
  set(velmora_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                         -fno-omit-frame-pointer)
  add_compile_options(${velmora_sanitizers})
  add_link_options(${velmora_sanitizers})
endif()
