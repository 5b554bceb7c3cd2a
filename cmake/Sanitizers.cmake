# Sanitizers apply to everything built here, JUCE included, so that the
# instrumented code sees every allocation.
if(VELORIX_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(VELORIX_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT VELORIX_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VELORIX_SANITIZE must be empty, address or thread")
endif()
