# Builds the table decoder's fuzz target with clang (libFuzzer, address and undefined-behaviour sanitizers)
# in its own build tree and runs it for FUZZ_SECONDS. Called by the "fuzz" CTest label.
if(NOT EXISTS ${BINARY}/CMakeCache.txt)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DCMAKE_CXX_COMPILER=clang++ -DPOKER_FUZZ=ON -DPOKER_BUILD_BENCH=OFF
      "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
    RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring the fuzz build failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target table_decoder_fuzz RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the fuzz target failed")
endif()
file(MAKE_DIRECTORY ${BINARY}/corpus)
execute_process(
  COMMAND ${BINARY}/tests/table_decoder_fuzz -max_total_time=${FUZZ_SECONDS} -print_final_stats=1
    ${BINARY}/corpus ${SOURCE}/tests/fuzz/seeds
  RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the fuzz target found a crash")
endif()
