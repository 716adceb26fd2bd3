# Warning flags for every target of this project (not for consumers).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wformat=2)
  option(DETECTIONAPI_WERROR "Treat warnings as errors" OFF)
  if(DETECTIONAPI_WERROR)
    add_compile_options(-Werror)
  endif()
endif()
