# One library per source folder: every .cpp/.h in the folder belongs to it.
function(kel_library name)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        add_library(${name} STATIC ${sources} ${headers})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_LINK})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LINK})
    endif()
endfunction()

# The shared form fixtures sit beside the checkout; a clone elsewhere finds them at the workplace path.
set(KEL_FIXTURES_DIR "")
foreach(candidate ${CMAKE_SOURCE_DIR}/../shared/fixtures /work/shared/fixtures)
    if(NOT KEL_FIXTURES_DIR AND IS_DIRECTORY ${candidate})
        get_filename_component(KEL_FIXTURES_DIR ${candidate} ABSOLUTE)
    endif()
endforeach()

# A QtTest executable run by CTest offscreen, with its own temporary config, data and runtime folders.
# A test runs in a second or two on an idle machine; the timeout leaves room for a loaded one and
# still ends a hang within a minute. TIMEOUT raises it for a test that does much more.
function(kel_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINK" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/modalguard.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${ARG_LINK})
    target_compile_definitions(${name} PRIVATE
        KEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        KEL_FIXTURES_DIR="${KEL_FIXTURES_DIR}"
        KEL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
        KEL_BUILD_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/cmake/run-test.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
