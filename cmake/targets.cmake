# The kinds of target in this tree. Sources are found by folder, so a new file needs no edit here.

# What every target that holds the game's code is built with.
add_library(game_options INTERFACE)
target_include_directories(game_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(VANTREL_SANITIZERS)
    target_compile_options(game_options INTERFACE -fsanitize=${VANTREL_SANITIZERS} -fno-sanitize-recover=all)
    target_link_options(game_options INTERFACE -fsanitize=${VANTREL_SANITIZERS})
endif()

# vantrel_library(<name> <folder> <libraries that it may use>...): the folder with all its subfolders.
function(vantrel_library name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources) # The folder has only headers.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE game_options ${ARGN})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC game_options ${ARGN})
endfunction()

# vantrel_tests(<name> <folder> <libraries>...): the program <name>_tests, whose cases carry the ctest label <name>.
# Each case runs in a process of its own, so none sees another's global state.
function(vantrel_tests name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS ${name} TIMEOUT 600)
endfunction()

# vantrel_programs(<folder> <libraries>...): one program for each file of the folder, named for it.
function(vantrel_programs folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    foreach(source ${sources})
        cmake_path(GET source STEM name)
        add_executable(${name} ${source})
        target_link_libraries(${name} PRIVATE ${ARGN})
    endforeach()
endfunction()
