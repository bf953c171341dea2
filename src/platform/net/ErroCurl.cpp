/*
 * Turns a libcurl result code into a short Portuguese reason followed by the code's number, the
 * same text for mail and HTTP requests.
 */
#include "platform/net/ErroCurl.h"

namespace {
QString Motivo(CURLcode codigo) {
    switch (codigo) {
    // Also the result when a scheme is outside the list a client allows with
    // `CURLOPT_PROTOCOLS_STR`.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return QStringLiteral("endereço inválido");
    case CURLE_COULDNT_RESOLVE_PROXY: return QStringLiteral("o proxy não foi encontrado");
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("o endereço do servidor não foi encontrado (sem internet ou nome errado)");
    case CURLE_COULDNT_CONNECT: return QStringLiteral("não foi possível conectar ao servidor");
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("o servidor não respondeu a tempo");
    case CURLE_SSL_CONNECT_ERROR: return QStringLiteral("falha ao abrir a conexão segura");
    // Concerns the server's certificate, its chain or its host name; `CURLE_SSL_CERTPROBLEM` below
    // concerns the client's own.
    case CURLE_PEER_FAILED_VERIFICATION: return QStringLiteral("o certificado do servidor não foi aceito");
    case CURLE_SSL_CERTPROBLEM: return QStringLiteral("o certificado digital deste computador não pôde ser usado");
    case CURLE_SSL_CACERT_BADFILE: return QStringLiteral("o arquivo das autoridades certificadoras não pôde ser lido");
    case CURLE_GOT_NOTHING: return QStringLiteral("o servidor fechou a conexão sem responder");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return QStringLiteral("a conexão caiu durante a troca de dados");
    case CURLE_LOGIN_DENIED: return QStringLiteral("o servidor recusou o usuário ou a senha");
    case CURLE_REMOTE_ACCESS_DENIED: return QStringLiteral("o servidor recusou o acesso");
    // Also what libcurl returns when a receiving callback takes less than it was given;
    // `ExecutarPedidoCurl` replaces this text when its size limit was the cause.
    case CURLE_WRITE_ERROR: return QStringLiteral("a resposta não pôde ser recebida");
    case CURLE_OUT_OF_MEMORY: return QStringLiteral("faltou memória neste computador");
    // Codes without a text of their own share this one, and the number still tells them apart.
    default: return QStringLiteral("falha de comunicação");
    }
}
}  // namespace

QString TextoDoErroCurl(CURLcode codigo) {
    // A timeout gives "o servidor não respondeu a tempo (código 28)".
    return QStringLiteral("%1 (código %2)").arg(Motivo(codigo)).arg(static_cast<int>(codigo));
}
