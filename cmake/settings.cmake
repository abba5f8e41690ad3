# One interface target carries the language standard, warnings and Qt defines for every target.
add_library(tessavane_compile INTERFACE)
target_compile_features(tessavane_compile INTERFACE cxx_std_20)
target_compile_options(tessavane_compile INTERFACE -Wall -Wextra)
if(DEFINED ENV{CI})
    target_compile_options(tessavane_compile INTERFACE -Werror)
endif()
target_compile_definitions(tessavane_compile INTERFACE
    _GLIBCXX_ASSERTIONS
    QT_NO_CAST_FROM_BYTEARRAY
    QT_USE_QSTRINGBUILDER)
if(TESSAVANE_SANITIZE)
    target_compile_options(tessavane_compile INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(tessavane_compile INTERFACE -fsanitize=address,undefined)
endif()
