/*
 * Takes a login from the typed name to a filled-in session, times the loading steps and keeps each
 * computer's opening time in an ini file. Entrar makes its checks in a fixed order, and its
 * refusals return before the session fields in m_dados are touched. ConferirTerminal runs last and
 * can still turn Entrou into TerminalAusente. TCarregamento expects Iniciar, then Etapa as the
 * steps advance, then Encerrar. The ini functions share one pending background write, which the
 * next read or background write waits for.
 */
#include "access/LoginAcesso.h"
#include "core/data/ComandosDaAbertura.h"
#include "platform/base/TextoAnsi.h"

#include "access/AtrasoLogin.h"
#include "access/SenhaUsuario.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "core/watch/SentinelaConexao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "core/dialogs/Dialogo.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>

#include <future>

namespace {
const QString Area = QStringLiteral("Acesso");
// Active users first: an inactive duplicate of a login never stands in for it.
const TComandoDaAbertura kUsuarioDoLogin{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR FROM USUARIOS WHERE LOGIN = :LOGIN "
                   "ORDER BY CASE WHEN ATIVO = 'S' THEN 0 ELSE 1 END, CODIGO")};
const TComandoDaAbertura kTerminalLogado{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT LOGADO FROM VENDAS_TERMINAIS WHERE NOME = :NOME")};

// Log texts carry no accents.
QString SemAcentos(const QString& t) { return TextoSemAcentos(t); }

// The select must give an integer code first and its text second, since columns are read by
// position. Rows keep the query's order, and no rows give an empty list.
QList<TOpcaoLista> Lista(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Abrir();
    QList<TOpcaoLista> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto()});
    return r;
}
}

QList<TOpcaoLista> TLoginAcesso::Empresas() const {
    return Lista(m_dados.Conexao, QStringLiteral("SELECT CODIGO, FANTASIA FROM EMPRESA ORDER BY FANTASIA"));
}

QList<TOpcaoLista> TLoginAcesso::Usuarios() const {
    return Lista(m_dados.Conexao, QStringLiteral("SELECT CODIGO, LOGIN FROM USUARIOS WHERE ATIVO = 'S'"));
}

TDesfechoLogin TLoginAcesso::Entrar(const QString& login, const QString& senha, int empresa,
                                   const std::function<void()>& enquantoConfere) {
    if (login.trimmed().isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe o usuário"));
        return TDesfechoLogin::Falta;
    }
    // The wait is checked before the user is queried, so a login still waiting never reaches the
    // password check.
    TAtrasoLogin& atraso = TAtrasoLogin::DoProcesso();
    TConexao& c = m_dados.Conexao;
    if (const int64_t espera = atraso.EsperaRestanteMs(c, login); espera > 0) {
        // Rounds up to whole seconds, so the message never says 0: 1 ms gives 1, and 2001 ms gives
        // 3.
        const int segundos = static_cast<int>((espera + 999) / 1000);
        LogAviso(Area, QStringLiteral("login em espera"),
                 QStringLiteral("usuario %1 | %2 senha(s) errada(s) seguida(s) | espera %3 s").arg(login).arg(atraso.Falhas(c, login)).arg(segundos));
        Avisar(QStringLiteral("Atenção"),
               QStringLiteral("Muitas senhas erradas seguidas para este usuário. Aguarde %1 segundo(s) e tente de novo.").arg(segundos));
        return TDesfechoLogin::Aguardar;
    }
    TConsulta q(c, kUsuarioDoLogin.Texto());
    q.Param(QStringLiteral("LOGIN")).ComoTexto(login.left(50));
    q.Abrir();
    if (q.Vazia()) {
        Informar(QStringLiteral("Nada encontrado"), QStringLiteral("Usuário não encontrado!"));
        return TDesfechoLogin::NaoEncontrado;
    }
    const int codigo = q.Campo(QStringLiteral("CODIGO")).ComoInteiro();
    // Read here but judged only after the password, so a wrong password for an inactive user ends
    // as SenhaIncorreta and counts as a failure.
    const bool ativo = q.Campo(QStringLiteral("ATIVO")).ComoTexto().trimmed() == QLatin1String("S");
    if (!uSenhaUsuario::Confere(c, codigo, q.Campo(QStringLiteral("SENHA")).ComoTexto(), senha, enquantoConfere)) {
        // Registered before the log line, which reads the count back.
        atraso.RegistrarFalha(c, login);
        LogAviso(Area, QStringLiteral("senha recusada"), QStringLiteral("usuario %1 | falha %2").arg(login).arg(atraso.Falhas(c, login)));
        QCoreApplication::processEvents();
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Senha incorreta!"));
        return TDesfechoLogin::SenhaIncorreta;
    }
    // Inactivated while the window was open, or only inactive rows with this login.
    if (!ativo) {
        LogAviso(Area, QStringLiteral("usuario inativo"), QStringLiteral("usuario %1 | codigo %2").arg(login).arg(codigo));
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Este usuário está inativo. Peça ao supervisor para reativá-lo."));
        return TDesfechoLogin::Inativo;
    }
    // Comes after the inactive check, so a right password for an inactive user does not register a
    // success.
    atraso.RegistrarSucesso(c, login);
    // The session, the sentinel and the log get the login as stored in the database, not as typed.
    const QString nome = q.Campo(QStringLiteral("LOGIN")).ComoTexto();
    m_dados.idUsuario = codigo;
    m_dados.vUsuario = nome;
    m_dados.idEmpresa = empresa;
    // The log context is set before the Login line is written, so that line already falls under
    // the new user and company.
    DefinirContextoLog(codigo, empresa, m_dados.nometerminal);
    TSentinelaConexao::DefinirUsuario(codigo, nome, empresa);
    LogInfo(Area, QStringLiteral("Login"), QStringLiteral("usuario ") + nome);
    LogCabecalhoSessao(VersaoDoExecutavel());
    OrganizarLogs(60);
    m_dados.eSupervisor = q.Campo(QStringLiteral("SUPERVISOR")).ComoTexto().trimmed() == QLatin1String("S");
    TDesfechoLogin desfecho = TDesfechoLogin::Entrou;
    ConferirTerminal(desfecho);
    return desfecho;
}

// Runs with the session fields already filled. A terminal without a row asks the program to close
// through vFechaPrograma and changes the outcome; the fields stay as they are.
void TLoginAcesso::ConferirTerminal(TDesfechoLogin& desfecho) {
    TConsulta t(m_dados.Conexao, kTerminalLogado.Texto());
    t.Param(QStringLiteral("NOME")) = m_dados.nometerminal;
    t.Abrir();
    if (t.Vazia()) {
        Avisar(QStringLiteral("Atenção"),
               QStringLiteral("Terminal não cadastrado!\r\nAcesse o quintavera para realizar o cadastro do terminal"));
        m_dados.vFechaPrograma = true;
        desfecho = TDesfechoLogin::TerminalAusente;
        return;
    }
    if (t.Campo(0).ComoTexto().trimmed() == QLatin1String("S")) return;
    // A std::exception while marking the terminal does not undo the login: desfecho keeps Entrou.
    try {
        TConsulta u(m_dados.Conexao, QStringLiteral("UPDATE VENDAS_TERMINAIS SET LOGADO = 'S' WHERE NOME = :NOME"));
        u.Param(QStringLiteral("NOME")) = m_dados.nometerminal;
        u.Executar();
    } catch (const std::exception& e) {
        if (m_dados.NaCopia())
            LogAviso(Area, QStringLiteral("computador logado (copia)"), QString::fromUtf8(e.what()));
    }
}

// Loading steps ---------------------------------------------------------------

const QStringList& TCarregamento::NomesDasEtapas() {
    static const QStringList n{QStringLiteral("Conexão com o servidor"), QStringLiteral("Permissões e menus do usuário"),
                               QStringLiteral("Empresa, terminal e avisos"), QStringLiteral("Painel e indicadores")};
    return n;
}

// Ignored while a loading is already running. Step 1 starts as done with duration 0, and timing
// begins at step 2. Slot 0 of both arrays is unused, because steps count from 1.
void TCarregamento::Iniciar(int anteriorMs) {
    if (m_ativo) return;
    m_ativo = true;
    m_estados.fill(0);
    m_duracao.fill(0);
    m_inicio = m_marca = Relogio::Ticks();
    m_anterior = anteriorMs;
    m_estados[1] = 2;
    m_estados[2] = 1;
    m_atual = 2;
    m_detalhe.clear();
}

// Measures from the last mark and moves the mark on: with the mark at 1000 and now at 1450 the
// step took 450 ms, and the next one counts from 1450. The states are left to the callers.
void TCarregamento::FecharEtapa() {
    const int64_t agora = Relogio::Ticks();
    if (m_atual >= 1 && m_atual <= 4) {
        m_duracao[m_atual] = agora - m_marca;
        LogInfo(Area, QStringLiteral("carregamento"), QStringLiteral("etapa %1 %2 | %3 ms")
                                                          .arg(m_atual).arg(SemAcentos(NomesDasEtapas()[m_atual - 1])).arg(m_duracao[m_atual]));
    }
    m_marca = agora;
}

// Must close the old step before m_atual changes, or the time would go to the new one. States
// follow from n alone: going from 2 to 4 shows 3 as done, with duration 0.
void TCarregamento::Etapa(int n) {
    if (!m_ativo || n < 1 || n > 4) return;
    FecharEtapa();
    m_atual = n;
    m_detalhe.clear();
    for (int i = 1; i <= 4; ++i) m_estados[i] = i < n ? 2 : (i == n ? 1 : 0);
}

QStringList TCarregamento::Encerrar() {
    if (!m_ativo) return {};
    // Needed before the loop below, which otherwise would miss the last step's duration.
    FecharEtapa();
    if (m_atual >= 1 && m_atual <= 4) m_estados[m_atual] = 2;
    m_total = Relogio::Ticks() - m_inicio;
    LogInfo(Area, QStringLiteral("carregamento"), QStringLiteral("abertura completa | %1 ms").arg(m_total));
    // Zero means no earlier time is known. A negative difference is a faster opening: 3200 ms
    // after 4000 ms logs -800.
    if (m_anterior > 0)
        LogInfo(Area, QStringLiteral("carregamento"), QStringLiteral("abertura anterior | %1 ms | diferenca %2 ms")
                                                          .arg(m_anterior).arg(m_total - m_anterior));
    QStringList lentas;
    for (int i = 1; i <= 4; ++i) {
        // The limit itself is not slow: 4999 ms passes and 5000 ms is reported.
        if (m_duracao[i] <= EtapaLentaMs) continue;
        LogAviso(Area, QStringLiteral("abertura lenta"), QStringLiteral("%1 | %2 ms").arg(SemAcentos(NomesDasEtapas()[i - 1])).arg(m_duracao[i]));
        lentas << NomesDasEtapas()[i - 1];
    }
    // Only the running flag is cleared; states, durations and total can still be read until the
    // next Iniciar.
    m_ativo = false;
    return lentas;
}

// A done step is worth a quarter and a current one adds 0.12, so the bar moves before the step
// ends. Right after Iniciar it is 0.25 + 0.12 = 0.37, and after a full run 1.0.
double TCarregamento::Fracao() const {
    int feitas = 0;
    bool corrente = false;
    for (int i = 1; i <= 4; ++i) {
        if (m_estados[i] == 2) ++feitas;
        if (m_estados[i] == 1) corrente = true;
    }
    return std::min(1.0, feitas / 4.0 + (corrente ? 0.12 : 0.0));
}

namespace {
// Holds the last background write; valid() is false until the first one starts.
std::future<void>& GravacaoDaAbertura() {
    static std::future<void> gravacao;
    return gravacao;
}
}

// Waits for a pending write so the value read is the latest. A missing or non-numeric entry gives
// 0, which Encerrar takes as no earlier time.
int LerAberturaAnterior(const QString& computador) {
    if (GravacaoDaAbertura().valid()) GravacaoDaAbertura().wait();
    QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Acesso.ini")), QSettings::IniFormat);
    return ini.value(QStringLiteral("ABERTURA/") + computador, 0).toInt();
}

void GravarAbertura(const QString& computador, int ms) {
    QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Acesso.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("ABERTURA/") + computador, ms);
    ini.sync();
}

void GravarAberturaAoLado(const QString& computador, int ms) {
    // Two background writes never overlap: the earlier one ends before the next starts.
    if (GravacaoDaAbertura().valid()) GravacaoDaAbertura().wait();
    // The arguments are captured by copy because the thread can outlive this call.
    GravacaoDaAbertura() = std::async(std::launch::async, [computador, ms] {
        try {
            GravarAbertura(computador, ms);
        } catch (...) {
        }
    });
}

// Only plain digits are formatted: 12345678901 becomes (12) 34567-8901 and 1234567890 becomes (12)
// 3456-7890. Empty text, other lengths and numbers already punctuated come back unchanged.
QString FormatarFone(const QString& fone) {
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    if (!digitos.match(fone).hasMatch()) return fone;
    if (fone.size() == 11) return QStringLiteral("(%1) %2-%3").arg(fone.left(2), fone.mid(2, 5), fone.mid(7));
    if (fone.size() == 10) return QStringLiteral("(%1) %2-%3").arg(fone.left(2), fone.mid(2, 4), fone.mid(6));
    return fone;
}

