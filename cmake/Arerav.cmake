# One static library per subsystem folder. Sources are collected from the
# folders so a new file needs no edit here.
function(arerav_library name)
  cmake_parse_arguments(A "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp ${CMAKE_SOURCE_DIR}/src/${d}/*.h
         ${CMAKE_SOURCE_DIR}/src/${d}/*.qrc)
    list(APPEND srcs ${s})
  endforeach()
  foreach(e ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${e}")
  endforeach()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/gerado)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# The executable gets the program's own dlopen (src/platform/db/DlopenDoPrograma.cpp),
# exported so that the libraries of the process call it before the system's.
function(arerav_dlopen_do_programa alvo)
  target_sources(${alvo} PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/db/DlopenDoPrograma.cpp)
  target_link_options(${alvo} PRIVATE "-Wl,--export-dynamic-symbol=dlopen")
endfunction()

# One test executable per subsystem label: every *.cpp under tests/<dir>.
# LABEL names the label when it differs from the executable's name; EXCLUDE
# drops sub-folders that another executable takes; SERIAL runs each test of
# the executable alone (tests that measure real time with real threads).
function(arerav_tests nome)
  cmake_parse_arguments(A "SERIAL" "LABEL;TIMEOUT" "DIRS;LIBS;EXCLUDE" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS ${nome})
  endif()
  if(NOT A_LABEL)
    set(A_LABEL ${nome})
  endif()
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${d}/*.cpp
         ${CMAKE_SOURCE_DIR}/tests/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  foreach(e ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${e}")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(tests_${nome} ${srcs})
  target_link_libraries(tests_${nome} PRIVATE arerav_testsupport ${A_LIBS})
  # The tests run with the loader the program has.
  arerav_dlopen_do_programa(tests_${nome})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set(props LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT})
  # Before the environment: its value is a list, and whatever came after it
  # was read as more of it.
  if(A_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ARERAV_FONTE=${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(tests_${nome} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
