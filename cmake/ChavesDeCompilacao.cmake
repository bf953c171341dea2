# A shop's build must never carry the keys kept in config/dev for tests and the
# demo: anyone holding this repository could read them out of the program.
# Configuration stops when a key input still points into config/dev, unless
# the development option says the build is for tests or the demo.
# The Firebird administrator's factory password is not a key of this build
# (it is the engine's own default, shared with the synchronizer): not checked.
#
# Also runnable alone (cmake -P) with ARERAV_RAIZ naming the source folder.
# Each key input and its development file; a copy of that file elsewhere is
# still the development key, however it is written: the two are compared by
# the value the build reads from them (see src/CMakeLists.txt), not by their
# bytes, so an added line break or upper-case hexadecimal digits change
# nothing (the one-byte start of the scramble is compared by place only:
# another shop's may well be the same byte).
set(ARERAV_ENTRADAS_DE_CHAVE
    ARERAV_CHAVE_CONEXAO=conexao.chave ARERAV_ROTULO_CONEXAO=conexao.rotulo
    ARERAV_CHAVE_EMBARALHAMENTO=embaralhamento.chave ARERAV_INICIO_EMBARALHAMENTO=embaralhamento.inicio
    ARERAV_CHAVE_SELO_ZAP=selo_zap.chave FALADOR_BUILD=falador.build ARERAV_CHAVE_ATUALIZACAO=atualizacao.pub)

# The value of a key file as the build takes it: the connection key's hex
# digits (the program decodes them, case and separators aside), the public
# key's base64 body (what OpenSSL decodes, armour and line breaks aside), the
# Falador tag's bytes as they are, and every other text stripped.
function(arerav_valor_da_chave entrada arquivo saida)
  if(entrada STREQUAL "FALADOR_BUILD")
    file(READ "${arquivo}" valor HEX)
  else()
    file(READ "${arquivo}" valor)
    if(entrada STREQUAL "ARERAV_CHAVE_CONEXAO")
      string(REGEX REPLACE "[^0-9A-Fa-f]" "" valor "${valor}")
      string(TOLOWER "${valor}" valor)
    elseif(entrada STREQUAL "ARERAV_CHAVE_ATUALIZACAO")
      string(REGEX REPLACE "-----[^-]*-----" "" valor "${valor}")
      string(REGEX REPLACE "[ \t\r\n]" "" valor "${valor}")
    else()
      string(STRIP "${valor}" valor)
    endif()
  endif()
  string(SHA256 valor "${valor}")
  set(${saida} "${valor}" PARENT_SCOPE)
endfunction()

function(arerav_conferir_chaves raiz desenvolvimento)
  if(desenvolvimento)
    return()
  endif()
  file(REAL_PATH "${raiz}/config/dev" dev)
  set(vindas_de_dev)
  foreach(par ${ARERAV_ENTRADAS_DE_CHAVE})
    string(REPLACE "=" ";" par "${par}")
    list(GET par 0 entrada)
    list(GET par 1 original)
    if(NOT DEFINED ${entrada} OR "${${entrada}}" STREQUAL "")
      continue()
    endif()
    file(REAL_PATH "${${entrada}}" arquivo BASE_DIRECTORY "${raiz}")
    cmake_path(IS_PREFIX dev "${arquivo}" NORMALIZE dentro)
    if(NOT dentro AND NOT entrada STREQUAL "ARERAV_INICIO_EMBARALHAMENTO" AND EXISTS "${arquivo}"
       AND EXISTS "${dev}/${original}")
      arerav_valor_da_chave(${entrada} "${arquivo}" h1)
      arerav_valor_da_chave(${entrada} "${dev}/${original}" h2)
      if(h1 STREQUAL h2)
        set(dentro TRUE)
      endif()
    endif()
    if(dentro)
      list(APPEND vindas_de_dev ${entrada})
    endif()
  endforeach()
  if(vindas_de_dev)
    list(JOIN vindas_de_dev ", " nomes)
    message(FATAL_ERROR
      "As chaves de desenvolvimento de config/dev nao entram no programa de uma loja: ${nomes}.\n"
      "Informe os arquivos de chave da instalacao (-D<NOME>=arquivo, veja a secao de instalacao do README) "
      "ou, para testes e demonstracao, configure com -DARERAV_CHAVES_DE_DESENVOLVIMENTO=ON "
      "(como faz scripts/compilar.sh).")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  arerav_conferir_chaves("${ARERAV_RAIZ}" "${ARERAV_CHAVES_DE_DESENVOLVIMENTO}")
endif()
