# The database schema compiled into the program: the base schema files of every
# subsystem (all 10_ files, then all 20_, then all 30_, subsystems in a fixed
# order) and the migration book MIGRACOES (every src/**/schema/livro/*.sql in
# the order of its file name, whatever its folder), as a Qt resource built into
# the build tree. Globs re-run at build time, so a new or changed file is seen.
set(ARERAV_SUBSISTEMAS core schema ui access catalog registers fiscal/rules pos checkout
    fiscal/nfce fiscal/nfe sales purchases boletos services fiscal/transport fiscal/files reports)

function(arerav_embutir_esquema alvo)
  set(gerado ${CMAKE_BINARY_DIR}/gerado/esquema)
  file(MAKE_DIRECTORY ${gerado})

  set(base)
  set(qrc_base "")
  set(n 0)
  foreach(etapa 10 20 30)
    foreach(s ${ARERAV_SUBSISTEMAS})
      file(GLOB arquivos CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${s}/schema/base/${etapa}_*.sql)
      list(SORT arquivos)
      foreach(f ${arquivos})
        math(EXPR n "${n} + 1")
        string(LENGTH "000${n}" tam)
        math(EXPR ini "${tam} - 4")
        string(SUBSTRING "000${n}" ${ini} 4 ordem)
        get_filename_component(nome ${f} NAME)
        string(REPLACE "/" "_" pasta "${s}")
        string(APPEND qrc_base "    <file alias=\"base/${ordem}_${pasta}_${nome}\">${f}</file>\n")
        list(APPEND base ${f})
      endforeach()
    endforeach()
  endforeach()

  file(GLOB_RECURSE todos CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.sql)
  set(pares)
  foreach(f ${todos})
    if(f MATCHES "/schema/livro/[^/]+\\.sql$")
      get_filename_component(nome ${f} NAME)
      list(APPEND pares "${nome}|${f}")
    endif()
  endforeach()
  list(SORT pares)
  set(livro)
  foreach(p ${pares})
    string(REGEX REPLACE "^[^|]*\\|" "" f "${p}")
    list(APPEND livro ${f})
  endforeach()
  string(REPLACE ";" "\n" lista "${livro}")
  file(CONFIGURE OUTPUT ${gerado}/livro.lista CONTENT "${lista}\n")

  add_custom_command(
    OUTPUT ${gerado}/MIGRACOES.sql
    COMMAND ${CMAKE_COMMAND} -DLISTA=${gerado}/livro.lista -DSAIDA=${gerado}/MIGRACOES.sql
            -P ${CMAKE_SOURCE_DIR}/cmake/ConcatenarLivro.cmake
    DEPENDS ${livro} ${gerado}/livro.lista ${CMAKE_SOURCE_DIR}/cmake/ConcatenarLivro.cmake
    COMMENT "Montando o livro de migracoes")

  file(CONFIGURE OUTPUT ${gerado}/esquema.qrc CONTENT
"<RCC>\n  <qresource prefix=\"/esquema\">\n    <file alias=\"MIGRACOES\">${gerado}/MIGRACOES.sql</file>\n${qrc_base}  </qresource>\n</RCC>\n")

  add_custom_command(
    OUTPUT ${gerado}/qrc_esquema.cpp
    COMMAND Qt6::rcc --name esquema -o ${gerado}/qrc_esquema.cpp ${gerado}/esquema.qrc
    DEPENDS ${gerado}/esquema.qrc ${gerado}/MIGRACOES.sql ${base}
    COMMENT "Embutindo o esquema do banco")
  set_source_files_properties(${gerado}/qrc_esquema.cpp PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
  target_sources(${alvo} PRIVATE ${gerado}/qrc_esquema.cpp)
endfunction()
