# SPDX-License-Identifier: GPL-3.0-or-later
# The language profile builder (it reads samples through text extraction), the program
# that generates the built-in profiles from samples/language/, and the library that
# compiles them in.
add_library(tessaly_retrieval_profilebuilder STATIC profilebuilder.cpp)
target_include_directories(tessaly_retrieval_profilebuilder PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tessaly_retrieval_profilebuilder PUBLIC tessaly_textextract_core tessaly_engine_core)

add_executable(tessaly-mkprofile mkprofile.cpp)
target_link_libraries(tessaly-mkprofile PRIVATE tessaly_retrieval_profilebuilder)

# The built-in profiles come from the samples at build time; adding, removing or editing
# a sample regenerates them. The generated source stays in the build tree.
set(primary_folder ${PROJECT_SOURCE_DIR}/samples/language/de)
set(secondary_folder ${PROJECT_SOURCE_DIR}/samples/language/en)
file(GLOB primary_samples CONFIGURE_DEPENDS ${primary_folder}/*.txt)
file(GLOB secondary_samples CONFIGURE_DEPENDS ${secondary_folder}/*.txt)
list(SORT primary_samples)
list(SORT secondary_samples)
# Rewritten only when the list changes, so removing a sample also regenerates.
set(sample_list ${CMAKE_CURRENT_BINARY_DIR}/generated/samples.list)
string(REPLACE ";" "\n" sample_lines "${primary_samples};${secondary_samples}")
file(CONFIGURE OUTPUT ${sample_list} CONTENT "${sample_lines}\n")
set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated/builtin_profiles.cpp)
add_custom_command(
  OUTPUT ${generated}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND tessaly-mkprofile -o ${generated}
          --primary-folder ${primary_folder} --secondary-folder ${secondary_folder}
          --primary ${primary_samples} --secondary ${secondary_samples}
  DEPENDS tessaly-mkprofile ${sample_list} ${primary_samples} ${secondary_samples}
  COMMENT "Generating the built-in language profiles from samples/language/"
  VERBATIM)
add_library(tessaly_retrieval_profiles STATIC ${generated})
target_link_libraries(tessaly_retrieval_profiles PUBLIC tessaly_engine_core)

tessaly_add_test(retrieval_profilebuilder_test SOURCES profilebuilder_test.cpp
                 LIBS tessaly_retrieval_profilebuilder)
tessaly_add_test(retrieval_builtin_profiles_test SOURCES builtin_profiles_test.cpp
                 LIBS tessaly_retrieval_profiles tessaly_retrieval_profilebuilder)
