# Configures the real project in scratch folders, as a shop's build would, and
# checks that the development keys stop it unless the development option is
# given. Run by ctest: cmake -DFONTE=<source> -DTRABALHO=<scratch> -P this file.
set(entradas ARERAV_CHAVE_CONEXAO ARERAV_ROTULO_CONEXAO ARERAV_CHAVE_EMBARALHAMENTO
    ARERAV_INICIO_EMBARALHAMENTO ARERAV_CHAVE_SELO_ZAP FALADOR_BUILD ARERAV_CHAVE_ATUALIZACAO)
file(REMOVE_RECURSE "${TRABALHO}")
file(MAKE_DIRECTORY "${TRABALHO}")

function(configurar pasta saida_rc saida_texto)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${FONTE}" -B "${TRABALHO}/${pasta}" -G Ninja ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\n" " " texto "${out}${err}")
  string(REGEX REPLACE " +" " " texto "${texto}")
  set(${saida_rc} ${rc} PARENT_SCOPE)
  set(${saida_texto} "${texto}" PARENT_SCOPE)
endfunction()

function(falhar)
  message(FATAL_ERROR ${ARGN})
endfunction()

# 1. Release and the default build type, every key from config/dev: stops and names them all.
foreach(tipo "-DCMAKE_BUILD_TYPE=Release" "-DCMAKE_BUILD_TYPE=")
  configurar(padrao${tipo} rc texto ${tipo})
  if(rc EQUAL 0)
    falhar("${tipo}: a configuracao aceitou as chaves de desenvolvimento")
  endif()
  foreach(e ${entradas})
    if(NOT texto MATCHES "${e}")
      falhar("${tipo}: a mensagem nao nomeia ${e}: ${texto}")
    endif()
  endforeach()
  if(texto MATCHES "ARERAV_SENHA_PADRAO_FIREBIRD")
    falhar("a senha padrao do Firebird nao e uma chave do build: ${texto}")
  endif()
endforeach()

# 2. A copy of a development key outside config/dev is still the development key.
file(COPY_FILE "${FONTE}/config/dev/selo_zap.chave" "${TRABALHO}/copia_selo")
set(proprias)
foreach(e ${entradas})
  if(NOT e STREQUAL "ARERAV_CHAVE_SELO_ZAP")
    list(APPEND proprias "-D${e}=${TRABALHO}/propria_${e}")
  endif()
endforeach()
file(WRITE "${TRABALHO}/propria_ARERAV_CHAVE_CONEXAO" "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde1\n")
file(WRITE "${TRABALHO}/propria_ARERAV_ROTULO_CONEXAO" "rotulo da loja\n")
file(WRITE "${TRABALHO}/propria_ARERAV_CHAVE_EMBARALHAMENTO" "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv\n")
file(WRITE "${TRABALHO}/propria_ARERAV_INICIO_EMBARALHAMENTO" "3C\n")
file(WRITE "${TRABALHO}/propria_FALADOR_BUILD" "marca da loja")
execute_process(COMMAND openssl genpkey -algorithm ed25519 OUTPUT_FILE "${TRABALHO}/privada.pem")
execute_process(COMMAND openssl pkey -in "${TRABALHO}/privada.pem" -pubout OUTPUT_FILE "${TRABALHO}/propria_ARERAV_CHAVE_ATUALIZACAO")
configurar(copia rc texto -DCMAKE_BUILD_TYPE=Release ${proprias} "-DARERAV_CHAVE_SELO_ZAP=${TRABALHO}/copia_selo")
if(rc EQUAL 0 OR NOT texto MATCHES "ARERAV_CHAVE_SELO_ZAP" OR texto MATCHES "ARERAV_CHAVE_CONEXAO")
  falhar("a copia da chave de desenvolvimento passou ou a mensagem nomeia outras: ${texto}")
endif()

# 2b. Written another way (a line break added, the hexadecimal in upper case,
# the public key's lines joined by CRLF), a development key is still one:
# the build would read the same value.
file(READ "${FONTE}/config/dev/conexao.chave" conexao)
string(STRIP "${conexao}" conexao)
string(TOUPPER "${conexao}" conexao_maiuscula)
string(TOLOWER "${conexao}" conexao_minuscula)
if(conexao_maiuscula STREQUAL conexao)
  set(conexao_maiuscula "${conexao_minuscula}")
endif()
file(WRITE "${TRABALHO}/outra_conexao" "${conexao_maiuscula}\n\n")
file(READ "${FONTE}/config/dev/selo_zap.chave" selo)
string(STRIP "${selo}" selo)
file(WRITE "${TRABALHO}/outro_selo" "\n${selo}\n\n")
file(READ "${FONTE}/config/dev/atualizacao.pub" publica)
string(REPLACE "\n" "\r\n" publica "${publica}")
file(WRITE "${TRABALHO}/outra_publica" "${publica}\r\n")
set(disfarcadas)
foreach(e ${entradas})
  if(NOT e MATCHES "^(ARERAV_CHAVE_CONEXAO|ARERAV_CHAVE_SELO_ZAP|ARERAV_CHAVE_ATUALIZACAO)$")
    list(APPEND disfarcadas "-D${e}=${TRABALHO}/propria_${e}")
  endif()
endforeach()
configurar(disfarcada rc texto -DCMAKE_BUILD_TYPE=Release ${disfarcadas} "-DARERAV_CHAVE_CONEXAO=${TRABALHO}/outra_conexao"
           "-DARERAV_CHAVE_SELO_ZAP=${TRABALHO}/outro_selo" "-DARERAV_CHAVE_ATUALIZACAO=${TRABALHO}/outra_publica")
foreach(e ARERAV_CHAVE_CONEXAO ARERAV_CHAVE_SELO_ZAP ARERAV_CHAVE_ATUALIZACAO)
  if(rc EQUAL 0 OR NOT texto MATCHES "${e}")
    falhar("a chave de desenvolvimento escrita de outro jeito passou (${e}): ${texto}")
  endif()
endforeach()
if(texto MATCHES "ARERAV_ROTULO_CONEXAO")
  falhar("a mensagem nomeia uma chave propria: ${texto}")
endif()

# 3. The shop's own keys (and the engine's factory password of config/dev) configure.
file(WRITE "${TRABALHO}/propria_ARERAV_CHAVE_SELO_ZAP" "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210\n")
configurar(loja rc texto -DCMAKE_BUILD_TYPE=Release ${proprias}
           "-DARERAV_CHAVE_SELO_ZAP=${TRABALHO}/propria_ARERAV_CHAVE_SELO_ZAP")
if(NOT rc EQUAL 0)
  falhar("as chaves da loja nao configuraram: ${texto}")
endif()

# 4. The development option lets the tests' and the demo's build take config/dev.
configurar(desenvolvimento rc texto -DARERAV_CHAVES_DE_DESENVOLVIMENTO=ON)
if(NOT rc EQUAL 0)
  falhar("a opcao de desenvolvimento nao configurou: ${texto}")
endif()
file(REMOVE_RECURSE "${TRABALHO}")
