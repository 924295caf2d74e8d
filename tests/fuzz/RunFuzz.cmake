# Builds a decoder's fuzz target (TARGET, default the table decoder's) with clang (libFuzzer, address and
# undefined-behaviour sanitizers) in its own build tree and runs it for FUZZ_SECONDS on its corpus and the
# seeds in SEEDS. Called by the "fuzz" CTest label.
if(NOT TARGET)
  set(TARGET table_decoder_fuzz)
endif()
if(NOT SEEDS)
  set(SEEDS ${SOURCE}/tests/fuzz/seeds)
endif()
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
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target ${TARGET} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the fuzz target failed")
endif()
file(MAKE_DIRECTORY ${BINARY}/corpus_${TARGET})
execute_process(
  COMMAND ${BINARY}/tests/${TARGET} -max_total_time=${FUZZ_SECONDS} -print_final_stats=1
    ${BINARY}/corpus_${TARGET} ${SEEDS}
  RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the fuzz target found a crash")
endif()
