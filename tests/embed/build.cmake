# Configures, builds and runs the consumer project: cmake -DSOURCE=... -DBINARY=...
# -DCALIDRA_DIR=... [-DCALIDRA_QT_MAJOR=5|6] -P build.cmake
foreach(step configure build run)
  if(step STREQUAL configure)
    set(command ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCALIDRA_DIR=${CALIDRA_DIR}
        -DCMAKE_BUILD_TYPE=Release)
    if(DEFINED CALIDRA_QT_MAJOR)
      list(APPEND command -DCALIDRA_QT_MAJOR=${CALIDRA_QT_MAJOR})
    endif()
  elseif(step STREQUAL build)
    set(command ${CMAKE_COMMAND} --build ${BINARY} --target consumer -j2)
  else()
    set(command ${BINARY}/consumer)
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "embedded build: ${step} failed (${result})")
  endif()
endforeach()
