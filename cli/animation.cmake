# What a card is made as beyond its name, as options of the tool: the
# animation, the caption's year and list shards.
add_library(gc_cli_cards STATIC
  ${CMAKE_CURRENT_LIST_DIR}/shard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/card_options.cpp
)
target_link_libraries(gc_cli_cards PUBLIC gc_cli gc_card CLI11::CLI11)
