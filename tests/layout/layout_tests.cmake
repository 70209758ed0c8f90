# The product's include directions (tests/layout/include_directions.txt),
# and the checker proved on a small tree that breaks them.
add_test(NAME vornak_include_directions
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_include_directions.sh ${PROJECT_SOURCE_DIR})
add_test(NAME vornak_include_directions_checker
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_fixture.sh)
