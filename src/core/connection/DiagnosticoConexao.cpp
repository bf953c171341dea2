/*
 * Turns a failed database connection into a text for the user, and knocks on the server's port
 * when the cause may be the network. DiagnosticoFalhaConexao looks at the configuration first,
 * then hands an engine error to TextoDoMotor, which picks the text by error code. Network codes go
 * on to DiagnosticoDeRede, whose port test yields the result that TextoDeRede words. No state is
 * kept between calls, but a port test blocks the calling thread while the name is resolved and the
 * answer awaited.
 */
#include "core/connection/DiagnosticoConexao.h"

#include "platform/db/ErroBanco.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int LimiteDaBatidaMs = 2500;

// The operating system's texts (Windows and Linux) inside the engine's I/O messages.
bool Contem(const QString& mensagem, std::initializer_list<const char*> trechos) {
    // One matching fragment is enough. QLatin1String takes each byte as one character, so a
    // fragment with an accent stored as UTF-8 would not match; keep them plain ASCII.
    for (const char* t : trechos)
        if (mensagem.contains(QLatin1String(t), Qt::CaseInsensitive)) return true;
    return false;
}

QString Quem(const TConfigConexao& c) {
    return c.Servidor.isEmpty() ? QStringLiteral("O Firebird deste computador")
                                : QStringLiteral("O Firebird do servidor ") + c.Servidor;
}

QString TextoDeArquivoInacessivel(const QString& mensagem, const TConfigConexao& c) {
    // The I/O codes that lead here do not tell the cause, so the system's own words decide it, in
    // Portuguese or in English.
    if (Contem(mensagem, {"encontrar o arquivo", "encontrar o caminho", "find the file", "find the path",
                          "no such file or directory"})) {
        // With a server, the path or alias is looked up on that machine; without one, on this
        // computer, where a missing file may mean that the server was left out. Passing the values
        // in a single arg call keeps a "%2" inside a path from being taken for a placeholder.
        if (!c.Servidor.isEmpty())
            return QStringLiteral("O servidor %1 não achou o banco \"%2\": esse caminho ou apelido não existe nele. "
                                  "Confira o banco no %3; se o arquivo se perdeu, restaure um backup.")
                .arg(c.Servidor, c.Banco, c.NomeDoArquivo());
        return QStringLiteral("Este computador não tem o banco \"%1\": o %2 aponta para um arquivo daqui. Se o banco "
                              "fica em outro computador, informe o servidor (IP) no %2.")
            .arg(c.Banco, c.NomeDoArquivo());
    }
    if (Contem(mensagem, {"sendo usado", "being used"}))
        return Quem(c) + QStringLiteral(" não consegue abrir o arquivo do banco: outro programa o prendeu (outro "
                                        "Firebird, ou um programa que abriu o arquivo direto). Feche esse programa "
                                        "ou reinicie o computador do servidor.");
    if (Contem(mensagem, {"acesso negado", "access is denied", "permission denied"}))
        return Quem(c) + QStringLiteral(" não tem permissão para abrir o arquivo do banco (pasta ou arquivo "
                                        "protegido no Windows). Chame o técnico.");
    // Fallback for a system text with none of the listed fragments, such as one in another
    // language: it names the file and claims no cause.
    return QStringLiteral("%1 não conseguiu abrir o arquivo do banco \"%2\".").arg(Quem(c), c.Banco);
}

QString TextoDoMotor(const EBancoDeDados& e, const TConfigConexao& c) {
    const QString mensagem = e.Mensagem();
    switch (e.Codigo()) {
    case CodigoFb::BadDbFormat:
        return QStringLiteral("O arquivo \"%1\" não é um banco do Firebird. Confira o banco no %2.")
            .arg(c.Banco, c.NomeDoArquivo());
    case CodigoFb::IoError:
    case CodigoFb::IoOpenErr:
        return TextoDeArquivoInacessivel(mensagem, c);
    case CodigoFb::WrongOds:
        return QStringLiteral("O banco \"%1\" é de outra versão do Firebird (por exemplo, um banco do Firebird 3 num "
                              "servidor Firebird 5) e precisa ser convertido antes de abrir. Chame o técnico.")
            .arg(c.Banco);
    case CodigoFb::Login:
        // The advice follows the file that supplied the password. Conexao.dat is enciphered, so
        // the user can only replace it; with Banco.ini the shop may have moved on to a Conexao.dat
        // that this computer lacks.
        if (c.Origem == TOrigemConexao::ocArquivo)
            return QStringLiteral("O servidor recusou o usuário ou a senha da conexão desta loja (Conexao.dat): a "
                                  "senha foi trocada no servidor depois que este computador recebeu o arquivo, ou o "
                                  "arquivo veio de outra instalação. Copie o Conexao.dat de outro computador da loja "
                                  "ou chame o técnico.");
        return QStringLiteral("O servidor recusou o usuário ou a senha que este computador usa para entrar no banco "
                              "(Banco.ini). Se a conexão desta loja foi protegida, copie o Conexao.dat de outro "
                              "computador da loja para a pasta do sistema; senão, chame o técnico.");
    case CodigoFb::Shutdown:
        return QStringLiteral("O banco está fechado para manutenção. Espere a manutenção terminar ou chame o técnico.");
    case CodigoFb::ConfAccessDenied:
        return QStringLiteral("%1 só abre bancos da pasta permitida na configuração dele, e \"%2\" está fora dela. "
                              "Use o apelido do banco ou chame o técnico.")
            .arg(Quem(c), c.Banco);
    // These codes tell that the server was not reached but not why, so the port is tested now. The
    // text describes the moment of the test: a service that has come back since the failure gives
    // rpAtendeu.
    case CodigoFb::Unavailable:
    case CodigoFb::NetLookupErr:
    case CodigoFb::NetworkError:
        return DiagnosticoDeRede(c);
    default:
        break;
    }
    // Reached by codes without a case above: an error classed as ServidorCaiu still gets the
    // network test, and the rest return empty, meaning nothing specific to say.
    if (e.Tipo() == TTipoErroBanco::ServidorCaiu) return DiagnosticoDeRede(c);
    return {};
}

// Closes the socket on whichever return Conectar takes; -1 means none was opened. Do not copy it,
// since both copies would close the same descriptor.
struct TDescritor {
    int fd = -1;
    ~TDescritor() {
        if (fd >= 0) ::close(fd);
    }
};

// Owns the list from getaddrinfo. The entry picked by Escolher points into it, so this object has
// to outlive the use of that entry.
struct TEnderecos {
    addrinfo* lista = nullptr;
    ~TEnderecos() {
        if (lista) freeaddrinfo(lista);
    }
};

// An IPv4 address as written, else the name's first address (IPv4 preferred).
const addrinfo* Escolher(const addrinfo* lista) {
    for (const addrinfo* a = lista; a; a = a->ai_next)
        if (a->ai_family == AF_INET) return a;
    // Without an IPv4 entry the first one is used, as for a host that has only IPv6. An empty list
    // would give null, which TestarPortaFirebird rules out before calling.
    return lista;
}

// Connects without blocking, so that poll bounds the wait instead of the system's much longer
// connect timeout. Nothing is sent and the socket is closed on return: rpAtendeu proves that
// something listens on the port, not that it is Firebird.
int Conectar(const addrinfo* alvo) {
    TDescritor s;
    s.fd = ::socket(alvo->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s.fd < 0) return rpSemResposta;
    if (::connect(s.fd, alvo->ai_addr, alvo->ai_addrlen) == 0) return rpAtendeu;
    if (errno == ECONNREFUSED) return rpRecusou;
    // EINPROGRESS is the usual result of a non-blocking connect and means the outcome is still to
    // come. Other errors, such as no route to the host, count as no answer.
    if (errno != EINPROGRESS) return rpSemResposta;
    pollfd p{s.fd, POLLOUT, 0};
    int n;
    do {
        n = ::poll(&p, 1, LimiteDaBatidaMs);
    } while (n < 0 && errno == EINTR);
    // Zero is the time limit running out, negative a failure of poll itself; EINTR never gets here
    // because the loop waits again.
    if (n <= 0) return rpSemResposta;
    int erro = 0;
    socklen_t tamanho = sizeof erro;
    // A writable socket has finished connecting, not necessarily with success: a refusal wakes
    // poll too. SO_ERROR holds the real outcome, 0 when connected.
    if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0) return rpSemResposta;
    if (erro == 0) return rpAtendeu;
    return erro == ECONNREFUSED ? rpRecusou : rpSemResposta;
}
}

int TestarPortaFirebird(const QString& host, int porta) {
    try {
        addrinfo dicas{};
        dicas.ai_family = AF_UNSPEC;
        dicas.ai_socktype = SOCK_STREAM;
        TEnderecos enderecos;
        // Both byte arrays need names because getaddrinfo receives bare pointers into them. It
        // takes the port as text, so 3050 is passed as "3050".
        const QByteArray nome = host.trimmed().toUtf8();
        const QByteArray servico = QByteArray::number(porta);
        if (::getaddrinfo(nome.constData(), servico.constData(), &dicas, &enderecos.lista) != 0 || !enderecos.lista)
            return rpNaoEncontrado;
        return Conectar(Escolher(enderecos.lista));
    } catch (...) {
        return rpSemResposta;
    }
}

bool EhEsteComputador(const QString& host) {
    const QString h = host.trimmed();
    // Decides by spelling alone, without resolving anything: "LOCALHOST" matches, while this
    // machine's own network IP does not.
    if (h.isEmpty() || h == u"." || h == u"::1" || h.startsWith(QStringLiteral("127.")) ||
        h.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // The last byte is not offered to gethostname, so the zero placed there beforehand ends the
    // text even if a long name is cut.
    char nome[256] = {};
    if (::gethostname(nome, sizeof nome - 1) != 0) return false;
    return h.compare(QString::fromLocal8Bit(nome), Qt::CaseInsensitive) == 0;
}

bool EhSenhaRecusada(const std::exception& e) {
    // The pointer form of dynamic_cast gives null for other exception types, which then count as
    // not refused instead of raising.
    const auto* banco = dynamic_cast<const EBancoDeDados*>(&e);
    return banco && banco->Codigo() == CodigoFb::Login;
}

QString DiagnosticoFalhaConexao(const std::exception& e, const TConfigConexao& c) {
    try {
        // Configuration problems come before the engine error: with no file, or one that did not
        // read, the engine's complaint would only be a consequence and would mislead.
        if (!c.Achou())
            return QStringLiteral("Não achei o Banco.ini nem o Conexao.dat na pasta do sistema. Sem eles o sistema não "
                                  "sabe onde está o banco: copie o arquivo de outro computador da loja ou chame o "
                                  "técnico.");
        const QString leitura = TextoDaLeitura(c);
        if (!leitura.isEmpty()) return leitura;
        const auto* banco = dynamic_cast<const EBancoDeDados*>(&e);
        if (!banco) return {};
        return TextoDoMotor(*banco, c);
    } catch (...) {
        // A failure while composing the explanation must not replace the failure being explained;
        // empty leaves the wording to the caller.
        return {};
    }
}

QString DiagnosticoDeRede(const TConfigConexao& c) {
    // No port test is made for a local database. TextoDeRede returns its local text before looking
    // at the result, so the value passed here has no effect.
    if (c.Servidor.isEmpty()) return TextoDeRede(c, rpRecusou);
    return TextoDeRede(c, TestarPortaFirebird(c.Servidor, c.Porta));
}

QString TextoDeRede(const TConfigConexao& c, int resultado) {
    if (c.Servidor.isEmpty())
        return QStringLiteral("O Firebird não está rodando neste computador, e o %1 não aponta outro servidor (o IP "
                              "está vazio). Se o banco fica em outro computador, informe-o no %1; se fica neste, o "
                              "serviço do Firebird precisa ser iniciado. Chame o técnico.")
            .arg(c.NomeDoArquivo());
    switch (resultado) {
    case rpAtendeu:
        return QStringLiteral("O computador %1 atende na porta %2, mas a conexão com o banco não completou. Tente de "
                              "novo; se repetir, reinicie o serviço do Firebird no servidor.")
            .arg(c.Servidor, QString::number(c.Porta));
    case rpRecusou:
        // A refusal means the machine is up but nothing accepts on the port. When Servidor names
        // this computer, as "localhost" does, speaking of another machine would confuse the user.
        if (EhEsteComputador(c.Servidor))
            return QStringLiteral("O Firebird não está rodando neste computador (porta %1): o serviço dele está "
                                  "parado. Chame o técnico.")
                .arg(c.Porta);
        return QStringLiteral("O computador %1 respondeu, mas o Firebird não atende na porta %2: o serviço do "
                              "Firebird está parado nele, ou usa outra porta.")
            .arg(c.Servidor, QString::number(c.Porta));
    case rpNaoEncontrado:
        // Only Banco.ini is plain text that the user can correct, so with Conexao.dat the advice
        // is to check the network or call whoever configured it.
        if (c.Origem == TOrigemConexao::ocArquivo)
            return QStringLiteral("O computador \"%1\" não foi encontrado na rede. Confira se o servidor está ligado e "
                                  "na rede (ou na VPN), ou chame o técnico que configurou a conexão.")
                .arg(c.Servidor);
        return QStringLiteral("O computador \"%1\" não foi encontrado na rede. Confira o nome ou o IP do servidor no "
                              "Banco.ini.")
            .arg(c.Servidor);
    // Covers rpSemResposta and also values outside the enum, since the parameter is a plain int.
    default:
        return QStringLiteral("O computador %1 não respondeu na porta %2: está desligado, fora da rede, ou o firewall "
                              "dele bloqueia a porta.")
            .arg(c.Servidor, QString::number(c.Porta));
    }
}
