# The message template, made from the sources, and the compiled message catalogues.
file(GLOB_RECURSE ZIB_ALL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/po/zib.pot
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
  COMMAND ${XGETTEXT} --language=C++ --keyword=_ --from-code=UTF-8 --add-comments=TRANSLATORS
          --package-name=zib --package-version=${PROJECT_VERSION}
          -o ${CMAKE_BINARY_DIR}/po/zib.pot ${ZIB_ALL_SOURCES}
  DEPENDS ${ZIB_ALL_SOURCES}
  COMMENT "Extracting messages into zib.pot")
add_custom_target(pot ALL DEPENDS ${CMAKE_BINARY_DIR}/po/zib.pot)

# Compiles every catalogue of a folder of .po files into DESTDIR/<lang>/LC_MESSAGES/zib.mo.
function(zib_catalogues target po_dir dest_dir install)
  file(GLOB po_files CONFIGURE_DEPENDS ${po_dir}/*.po)
  set(mo_files)
  foreach(po ${po_files})
    get_filename_component(lang ${po} NAME_WE)
    set(mo ${dest_dir}/${lang}/LC_MESSAGES/zib.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dest_dir}/${lang}/LC_MESSAGES
      COMMAND ${MSGFMT} --check -o ${mo} ${po}
      DEPENDS ${po})
    list(APPEND mo_files ${mo})
    if(install)
      install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
    endif()
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${mo_files})
endfunction()

# The translations the program ships, once there is a po/ folder of them.
if(EXISTS ${CMAKE_SOURCE_DIR}/po)
  zib_catalogues(catalogues ${CMAKE_SOURCE_DIR}/po ${CMAKE_BINARY_DIR}/locale TRUE)
endif()

