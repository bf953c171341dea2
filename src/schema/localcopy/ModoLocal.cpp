/*
 * Decides whether this run works on the database copy in the Copia folder and moves the program
 * from one side to the other. Decidir combines the command-line arguments with copia.ini and
 * leaves its answer in the single TEstado, which the state queries and the age check read later;
 * RegistrarPrograma has to come first. Changing sides means that ReabrirCom starts the same
 * executable with other arguments and ends this process. Starting processes, waiting, releasing
 * the lock and asking after the server go through the callbacks of Ambiente.
 */
#include "schema/localcopy/ModoLocal.h"

#include "core/connection/ArquivoIni.h"
#include "core/connection/ConfigConexao.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/crypto/Resumo.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/ParametrosConexao.h"
#include "platform/db/Transacao.h"
#include "schema/localcopy/EstadoModoLocal.h"
#include "schema/localcopy/PoliticaLocal.h"
#include "schema/localcopy/Sincronizador.h"
#include "core/dialogs/Dialogo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <thread>

using namespace ModoLocalInterno;

namespace ModoLocalInterno {
const QString kArea = QStringLiteral("Sincronizador");

// Built at the first call and shared by the whole process; nothing here locks it.
TEstado& Estado() {
    static TEstado e;
    return e;
}

QString ClasseEMensagem(const std::exception& e) { return ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e); }

QString LerCopiaIni(const QString& secao, const QString& chave) {
    return TSecaoIni::Ler(TModoLocal::ArquivoCopiaIni(), secao).Valor(chave).trimmed();
}

QString NomeDoExecutavel() { return QFileInfo(PastaDoPrograma::Executavel()).fileName(); }

std::unique_ptr<TConexao> NovaConexaoDaCopia() {
    auto c = std::make_unique<TConexao>();
    TModoLocal::ParametrosDaCopia(c->Params);
    // With automatic reconnection off, a lost copy shows up as an exception, which the callers
    // turn into a refusal or a log line.
    c->ReconexaoAutomatica = false;
    return c;
}

void ConectarNaCopia(TConexao& copia) {
    try {
        copia.Conectar();
    } catch (const EBancoDeDados& e) {
        // Only a refused login is worth a second try with the engine's password. Any other error,
        // such as an engine that is not running, goes to the caller as it is. The new password
        // stays in Params, so PedirACopia, which copies them, uses the one that worked.
        if (e.Tipo() != TTipoErroBanco::LoginRecusado) throw;
        copia.Params.Definir(QStringLiteral("Password"), SenhaDoMotorDaCopia(PastaDoPrograma::Caminho()));
        copia.Conectar();
    }
}

qint64 ContarNaCopia(TConexao& copia, const QString& sql) {
    TTransacao tr(copia, TOpcoesTransacao::Leitura());
    TConsulta q(copia, sql, &tr);
    q.Abrir();
    // An empty result and a null both count as 0, so callers cannot tell them from a real zero.
    const qint64 n = q.Vazia() || q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInt64();
    tr.Commit();
    return n;
}

void PedirACopia(TConexao& copia, const QString& pedido) {
    // The data module's session on a query copy is marked consult-only, and the
    // copy refuses every write of such a session: the request goes through a
    // session of its own on the same copy.
    TConexao propria;
    propria.Params = copia.Params;
    propria.ReconexaoAutomatica = false;
    propria.Conectar();
    // The request is one update of the row with ID 1, so a newer request overwrites one that was
    // not handled yet.
    EmTransacaoPropria(propria, [&](TTransacao& tr) {
        TConsulta q(propria, QStringLiteral("update SYNC_LOCAL_ESTADO set PEDIDO = :P, PEDIDO_EM = current_timestamp, "
                                          "PEDIDO_POR = :Q where ID = 1"),
                    &tr);
        q.Param(QStringLiteral("P")).ComoTexto(pedido);
        q.Param(QStringLiteral("Q")).ComoTexto(NomeDoExecutavel().left(100));
        q.Executar();
    });
    // Called after the transaction block, so the synchronizer is not woken to look for a request
    // that is still being written.
    Acordar();
}

void Acordar() { AcordarSincronizador(PastaDoPrograma::Caminho()); }
}

qint64 DecorridoMs(qint64 inicio) { return Relogio::Ticks() - inicio; }

// ---------------------------------------------------------------- environment

namespace {
// Waits in slices of at most 100 ms, so a wait of 250 ms sleeps about 100, 100 and 50 and repaints
// between them. Leaving user input out keeps a click from starting another operation in the middle
// of the wait.
void EsperarComJanelas(int ms) {
    const qint64 fim = Relogio::Ticks() + ms;
    for (;;) {
        const qint64 falta = fim - Relogio::Ticks();
        if (falta <= 0) break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(falta, 100)));
        // Repaint without taking input.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// The working defaults for the calls that reach outside the program. InstalarModoLocal later
// replaces some of them, such as IdDoNo, which gives an empty text until then.
TAmbienteModoLocal AmbientePadrao() {
    TAmbienteModoLocal a;
    a.IniciarProcesso = [](const QString& programa, const QStringList& argumentos, const QString& pasta, QString& erro) {
        QProcess p;
        p.setProgram(programa);
        p.setArguments(argumentos);
        p.setWorkingDirectory(pasta);
        if (p.startDetached()) return true;
        erro = p.errorString();
        return false;
    };
    a.Esperar = EsperarComJanelas;
    a.LerServidor = [] { return TSentinelaConexao::Ler(); };
    a.ServidorSemResposta = [] { return TSentinelaConexao::SemResposta(); };
    a.BaterNaPorta = [](const QString& h, int p, int ms) { return TSentinelaConexao::BaterNaPorta(h, p, ms); };
    a.Terminar = [] {
        // Inside the message loop the loop ends; during start-up (no loop yet) the process ends here.
        if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
        else std::exit(0);
    };
    // Unlike std::exit, _Exit runs no static destructors and no exit handlers, so nothing in them
    // can hold the process.
    a.TerminarJa = [] { std::_Exit(0); };
    // A detached thread that ends the process after 10 seconds. If the normal exit finishes sooner
    // the thread dies with it; if the exit hangs, this is what ends it.
    a.IniciarVigia = [] {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10000));
            std::_Exit(0);
        }).detach();
    };
    a.NomeDoComputador = [] { return QSysInfo::machineHostName(); };
    a.IdDoNo = [] { return QString(); };
    return a;
}

// Accepts either prefix and any letter case, so /local and -LOCAL are the same switch. The rest
// must match in full: /localx does not.
bool EhChave(const QString& arg, const char* nome) {
    const QString a = arg.trimmed();
    return (a.startsWith('/') || a.startsWith('-')) && a.mid(1).compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}
bool EhFecharCaixa(const QString& arg) {
    const QString a = arg.trimmed();
    return (a.startsWith('/') || a.startsWith('-')) &&
           a.mid(1).startsWith(QLatin1String("fecharcaixa="), Qt::CaseInsensitive);
}
bool TemChave(const char* nome) {
    for (const QString& a : Estado().Argumentos)
        if (EhChave(a, nome)) return true;
    return false;
}
bool EhChaveDoModoLocal(const QString& a) {
    return EhChave(a, "local") || EhChave(a, "servidor") || EhFecharCaixa(a);
}

// A copy whose date cannot be read has no reference date: the texts say so.
QString Dia(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QStringLiteral("data ilegivel");
}
QString DiaAs(const QDateTime& d) {
    if (!d.isValid()) return QStringLiteral("uma data que não dá para ler");
    return d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ") + d.toString(QStringLiteral("hh:mm"));
}
QString Horas(const QDateTime& d, double horas) {
    return d.isValid() ? QString::number(horas, 'f', 0) : QStringLiteral("?");
}

// The date formats the synchronizer writes in copia.ini.
const QString kFormatosDaData = QStringLiteral("yyyy-mm-ddThh:nn:ss ou dd/mm/yyyy hh:nn:ss");
// Tries ISO first, then day/month/year with seconds, then without them. The result is invalid when
// none fits, and callers have to test for that.
QDateTime DataDaCopia(const QString& texto) {
    QDateTime d = QDateTime::fromString(texto, Qt::ISODate);
    if (!d.isValid()) d = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!d.isValid()) d = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy hh:mm"));
    return d;
}

// Builds the text for the log. The new process gets the argument list itself, so these quotes do
// not reach it.
QString TextoDosArgumentos(const QStringList& args) {
    QString t;
    for (const QString& a : args) t += (a.contains(' ') ? '"' + a + '"' : a) + ' ';
    return t.trimmed();
}

// Starts this executable again with novas added to the current arguments. True means the new
// process was started and this one is on its way out; false means that this run continues.
bool ReabrirCom(const QStringList& novas, const QString& evento, const QString& motivo) {
    TAmbienteModoLocal& amb = TModoLocal::Ambiente();
    const QStringList args = TModoLocal::ArgumentosDaReabertura(novas);
    LogAviso(kArea, evento, NomeDoExecutavel() + ' ' + TextoDosArgumentos(args));
    // The lock must be free before the new process starts, or the new one would find this one
    // still holding it and take itself for a second instance.
    amb.LiberarInstancia();
    QString erro;
    if (amb.IniciarProcesso(PastaDoPrograma::Executavel(), args, PastaDoPrograma::Caminho(), erro)) {
        amb.EsconderJanela();
        // Comes before Terminar because it either ends the process at once, when the server is
        // silent, or starts the watchdog that limits how long the normal exit may take.
        TModoLocal::SairSemFinalizacao(motivo);
        amb.Terminar();
        return true;
    }
    LogErro(kArea, QStringLiteral("a reabertura falhou"), erro);
    amb.RetomarInstancia();  // this run goes on: it stays the only one
    return false;
}
}

// Returned by reference, so a callback replaced by one caller stays replaced for the whole
// process.
TAmbienteModoLocal& TModoLocal::Ambiente() {
    static TAmbienteModoLocal a = AmbientePadrao();
    return a;
}

// ---------------------------------------------------------------- state

void TModoLocal::RegistrarPrograma(const QStringList& argumentos) {
    Estado().Registrado = true;
    Estado().Argumentos = argumentos;
}

bool TModoLocal::Registrado() { return Estado().Registrado; }
bool TModoLocal::Ativo() { return Estado().Ativo; }
// Requires Ativo as well, so the mark of a permanent copy has no effect on a run that works on the
// server.
bool TModoLocal::SempreNaCopia() { return Estado().Ativo && Estado().Sempre; }
bool TModoLocal::ArmadaPorEstePrograma() { return Estado().ArmadaPorEste; }
bool TModoLocal::CaixaNaCopia() { return Estado().Ativo && Estado().Papel == QLatin1String("Q"); }
bool TModoLocal::CaixaSempreNaCopia() { return SempreNaCopia() && Estado().Papel == QLatin1String("Q"); }
TConexao* TModoLocal::ConexaoDaCopia() { return Estado().Copia; }

// Clears the process state, the reserved-key hook and the role. The callbacks in Ambiente are left
// as they are.
void TModoLocal::Reiniciar() {
    Estado() = TEstado{};
    PoliticaNumeracaoLocal().ProximaChaveReservada = nullptr;
    DefinirPapelLocal(QStringLiteral("C"));
}

// The final slash is part of the result, since callers append file names directly to it.
QString TModoLocal::PastaDaCopia() { return PastaDoPrograma::Arquivo(QStringLiteral("Copia/")); }
QString TModoLocal::ArquivoDaCopia() { return PastaDaCopia() + QStringLiteral("COPIA.FDB"); }
QString TModoLocal::ArquivoCopiaIni() { return PastaDaCopia() + QStringLiteral("copia.ini"); }

int TModoLocal::PortaDaCopia() {
    bool ok = false;
    const int p = TSecaoIni::Ler(PastaDoPrograma::Arquivo(QStringLiteral("Banco.ini")), QStringLiteral("COPIA"))
                      .Valor(QStringLiteral("PORTA"))
                      .trimmed()
                      .toInt(&ok);
    // A missing, non-numeric, zero or negative value in Banco.ini gives 3059.
    return ok && p > 0 ? p : 3059;
}

// Goes through the loopback address and the copy's own port, so it reaches the engine on this
// computer. The password is the first of the two that ConectarNaCopia may try.
void TModoLocal::ParametrosDaCopia(TParametrosConexao& params) {
    params.Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
    params.Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    params.Definir(QStringLiteral("Port"), QString::number(PortaDaCopia()));
    params.Definir(QStringLiteral("Database"), ArquivoDaCopia());
    params.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    params.Definir(QStringLiteral("Password"), SenhaDaCopia(PastaDoPrograma::Caminho()));
}

// Tells what kind of computer this is, not what the run is doing: it can be true while the program
// works on the server. A copia.ini without PERFIL counts as a cash register.
bool TModoLocal::EhCaixaSemServidor() {
    try {
        if (!Registrado() || !QFileInfo::exists(ArquivoDaCopia())) return false;
        const QString perfil = LerCopiaIni(QStringLiteral("Copia"), QStringLiteral("PERFIL"));
        return LerCopiaIni(QStringLiteral("Copia"), QStringLiteral("PAPEL")).toUpper() == QLatin1String("C") &&
               (perfil.isEmpty() || perfil.compare(QLatin1String("CAIXA"), Qt::CaseInsensitive) == 0);
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("papel do computador (copia.ini)"), ClasseEMensagem(e));
        return false;
    }
}

QString TModoLocal::PapelDaCopia() {
    try {
        if (!Registrado() || !QFileInfo::exists(ArquivoDaCopia())) return {};
        const QString p = LerCopiaIni(QStringLiteral("Copia"), QStringLiteral("PAPEL")).toUpper();
        // A role other than C or Q is reported as none, which makes OferecerCopia offer nothing.
        return p == QLatin1String("C") || p == QLatin1String("Q") ? p : QString();
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("papel do computador (copia.ini)"), ClasseEMensagem(e));
        return {};
    }
}

bool TModoLocal::CopiaArmada() {
    try {
        return QFileInfo::exists(ArquivoDaCopia()) &&
               LerCopiaIni(QStringLiteral("ModoLocal"), QStringLiteral("ESTADO")).toUpper() == QLatin1String("L");
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("estado da copia (copia.ini)"), ClasseEMensagem(e));
        return false;
    }
}

// Compares the name without folder and extension, so a PROGRAMA of PDV.exe matches PDV in any
// letter case.
bool TModoLocal::ArmadaPeloPDV() {
    try {
        return CopiaArmada() &&
               QFileInfo(LerCopiaIni(QStringLiteral("ModoLocal"), QStringLiteral("PROGRAMA"))).completeBaseName().compare(
                   QLatin1String("PDV"), Qt::CaseInsensitive) == 0;
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("dono da copia armada (copia.ini)"), ClasseEMensagem(e));
        return false;
    }
}

// The other end of ReabrirParaFecharCaixa: /fecharcaixa=12 gives 12. A value that is not a number
// gives 0, the same as no request, and so does a run on the copy, because this closing is done on
// the server.
int TModoLocal::CaixaAFechar() {
    if (!Registrado() || Ativo()) return 0;
    for (const QString& a : Estado().Argumentos) {
        if (!EhFecharCaixa(a)) continue;
        bool ok = false;
        const int n = a.trimmed().mid(a.trimmed().indexOf('=') + 1).trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    return 0;
}

QString TModoLocal::NomeMutexPDVQuintavera() {
    // The hash of the program folder keeps installations in different folders of one computer from
    // seeing each other's lock.
    return QStringLiteral("PDV_Quintavera_") + HashDaPasta(PastaDoPrograma::Caminho());
}
QString TModoLocal::NomeMutexPDVCopia() { return QStringLiteral("PDV_Copia_") + HashDaPasta(PastaDoPrograma::Caminho()); }
bool TModoLocal::PDVQuintaveraAberto() { return TravaPresa(ArquivoDeTravaNomeada(NomeMutexPDVQuintavera())); }
bool TModoLocal::PDVCopiaAberto() { return TravaPresa(ArquivoDeTravaNomeada(NomeMutexPDVCopia())); }

// Picks the side for this run, in order: /servidor always means the server; a ready copy with role
// Q and profile QUINTAVERA is used permanently; /local asks for the copy; and a copy still armed
// by this same executable is taken up again. With none of these the run uses the server.
bool TModoLocal::Decidir() {
    TEstado& e = Estado();
    // Cleared first, so a second call does not inherit the answer of the previous one.
    e.Ativo = e.ArmadaPorEste = e.Sempre = false;
    try {
        if (e.Registrado && !TemChave("servidor")) {
            const bool temCopia = QFileInfo::exists(ArquivoDaCopia());
            if (temCopia && LerCopiaIni(QStringLiteral("Copia"), QStringLiteral("PAPEL")).toUpper() == QLatin1String("Q") &&
                LerCopiaIni(QStringLiteral("Copia"), QStringLiteral("ESTADO")).toUpper() == QLatin1String("OK") &&
                LerCopiaIni(QStringLiteral("Copia"), QStringLiteral("PERFIL")).toUpper() == QLatin1String("QUINTAVERA")) {
                // This case is tested before /local, so a permanent copy stays marked as permanent
                // even when the program was reopened with that switch.
                e.Ativo = e.Sempre = true;
                LogInfo(kArea, QStringLiteral("quintavera na copia"),
                        QStringLiteral("o Quintavera deste computador (Quintavera remoto) trabalha sempre pela copia; o "
                                       "servidor e so para sincronizar"));
            } else if (TemChave("local")) {
                e.Ativo = true;
            } else if (temCopia &&
                       LerCopiaIni(QStringLiteral("ModoLocal"), QStringLiteral("ESTADO")).toUpper() == QLatin1String("L") &&
                       LerCopiaIni(QStringLiteral("ModoLocal"), QStringLiteral("PROGRAMA"))
                               .compare(NomeDoExecutavel(), Qt::CaseInsensitive) == 0) {
                // The name in copia.ini has to be this executable's. A copy armed by another
                // program of the same folder does not pull this one into local mode.
                e.Ativo = e.ArmadaPorEste = true;
                LogAviso(kArea, QStringLiteral("modo local"),
                         QStringLiteral("a copia deste computador segue armada a pedido deste programa: o servidor e "
                                        "conferido antes de abrir nela"));
            }
        }
        if (e.Ativo) {
            e.Papel = LerCopiaIni(QStringLiteral("Copia"), QStringLiteral("PAPEL")).toUpper();
            DefinirPapelLocal(e.Papel);
        }
    } catch (const std::exception& ex) {
        LogErro(kArea, QStringLiteral("decidir o modo local"), ClasseEMensagem(ex));
    }
    return e.Ativo;
}

// ---------------------------------------------------------------- age of the copy

double TModoLocal::IdadeDaCopia(QDateTime& referencia) {
    // Left invalid when the age is unknown or unreadable, so the texts built from it can say so.
    // An age of -1 means there is no date to judge by.
    referencia = QDateTime();
    try {
        if (!QFileInfo::exists(ArquivoCopiaIni())) return -1;
        QString chave = QStringLiteral("ATUALIZADA_EM");
        QString texto = LerCopiaIni(QStringLiteral("Copia"), chave);
        // A value of 0 counts as never updated, and the age is then taken from the creation date.
        if (texto.isEmpty() || texto == QLatin1String("0")) {
            chave = QStringLiteral("CRIADA_EM");
            texto = LerCopiaIni(QStringLiteral("Copia"), chave);
        }
        if (texto.isEmpty() || texto == QLatin1String("0")) return -1;
        const QDateTime d = DataDaCopia(texto);
        if (!d.isValid()) {
            // An age nobody can tell is not a young copy.
            LogAviso(kArea, QStringLiteral("idade da copia (copia.ini)"),
                     QStringLiteral("[Copia] %1 = \"%2\" nao e uma data (%3): a copia conta como velha")
                         .arg(chave, texto, kFormatosDaData));
            return IdadeIlegivel;
        }
        referencia = d;
        // Seconds are cut to whole minutes before the division: 5430 s become 90 minutes and 1.5
        // hours. A copy of 24 hours and 59 seconds therefore still measures 24.0 and passes the
        // limit.
        return static_cast<double>(d.secsTo(Relogio::Agora()) / 60) / 60.0;
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("idade da copia (copia.ini)"), ClasseEMensagem(e));
        return -1;
    }
}

// True lets the program go on with the copy. An old one is accepted for consultation, left to the
// migration check when it lacks migrations, given up to 30 seconds to update if the server
// answers, and otherwise needs a supervisor.
bool TModoLocal::ConferirIdadeDaCopia(const TAoEsperarCopia& progresso, QString& mensagem) {
    TAmbienteModoLocal& amb = Ambiente();
    QDateTime ref;
    const double horas = IdadeDaCopia(ref);
    // An unknown age of -1 passes here too; only a measured age above the limit or an unreadable
    // date goes further.
    if (horas <= 24) return true;
    const QString evento = QStringLiteral("copia velha");
    // Role Q sells nothing through the copy, so an old one is logged and opened without asking
    // anybody.
    if (Ativo() && Estado().Papel == QLatin1String("Q")) {
        LogAviso(kArea, evento,
                 QStringLiteral("a consulta abre na copia que recebeu o servidor pela ultima vez em %1 (%2 h)")
                     .arg(Dia(ref))
                     .arg(Horas(ref, horas)));
        return true;
    }
    if (amb.MigracoesPendentes) {
        const int n = amb.MigracoesPendentes();
        // A copy behind this executable is stopped later by ConferirCopiaNaAbertura. Asking the
        // supervisor first would get an approval for an opening that is refused anyway.
        if (n > 0) {
            LogAviso(kArea, evento,
                     QStringLiteral("a copia que recebeu o servidor pela ultima vez em %1 (%2 h) esta %3 migracao(oes) "
                                    "atras deste executavel: sem o supervisor, quem decide e a conferencia do livro "
                                    "(CopiaDesatualizada)")
                         .arg(Dia(ref))
                         .arg(Horas(ref, horas))
                         .arg(n));
            return true;
        }
    }
    try {
        const TConfigConexao cfg = LerConfigConexao(PastaDoPrograma::Caminho());
        // Firebird's standard port, used when the configuration gives none.
        const int porta = cfg.Porta > 0 ? cfg.Porta : 3050;
        if (cfg.Leitura == TLeituraArquivo::laOk && amb.BaterNaPorta(cfg.Servidor, porta, 2000) == TMotivoQueda::mqBanco) {
            LogPasso(kArea, evento,
                     QStringLiteral("a copia recebeu o servidor pela ultima vez em %1 e o servidor responde: esperando o "
                                    "Sincronizador atualiza-la")
                         .arg(Dia(ref)));
            AbrirSincronizador(PastaDoPrograma::Caminho(), QStringLiteral("aberto para atualizar a copia velha"));
            const qint64 inicio = Relogio::Ticks();
            while (DecorridoMs(inicio) < 30000) {
                Acordar();
                if (progresso)
                    progresso(QStringLiteral("Atualizando a cópia deste computador com o servidor... (%1 s)")
                                  .arg(DecorridoMs(inicio) / 1000));
                amb.Esperar(500);
                QDateTime r;
                const double h = IdadeDaCopia(r);
                // Stricter than the first test: -1 is not accepted here, because the wait must end
                // on a date that really became recent and not on a copia.ini that could not be
                // read for a moment.
                if (h >= 0 && h <= 24) {
                    LogInfo(kArea, evento,
                            QStringLiteral("o Sincronizador pos a copia em dia em %1 ms: entra sem o supervisor")
                                .arg(DecorridoMs(inicio)));
                    if (progresso) progresso(QString());
                    return true;
                }
            }
            LogAviso(kArea, evento, QStringLiteral("a copia nao recebeu o servidor em %1 s com ele respondendo").arg(30));
        } else {
            LogInfo(kArea, evento, QStringLiteral("o servidor nao responde na rede: o supervisor e pedido na hora"));
        }
    } catch (const std::exception& e) {
        // An error while trying to update is not a refusal. The flow continues to the supervisor,
        // as when the server does not answer.
        LogErro(kArea, QStringLiteral("copia velha com o servidor no ar"), ClasseEMensagem(e));
    }
    if (progresso) progresso(QString());
    LogAviso(kArea, evento,
             QStringLiteral("a copia recebeu o servidor pela ultima vez em %1 (%2 h): pede o supervisor")
                 .arg(Dia(ref))
                 .arg(Horas(ref, horas)));
    // Without a way to ask a supervisor the answer is no.
    if (amb.AutorizarSupervisor && amb.AutorizarSupervisor(QStringLiteral("Vender sem o servidor pela cópia deste computador, que recebeu o servidor "
                                               "pela última vez em %1: preços, estoque e clientes são os daquele dia.")
                                    .arg(DiaAs(ref))))
        return true;
    mensagem = QStringLiteral("A cópia deste computador está há mais de ") + QStringLiteral("24") +
               QStringLiteral(" horas sem receber o servidor, e vender por ela pede o supervisor.");
    LogAviso(kArea, QStringLiteral("modo local recusado"), QStringLiteral("copia velha sem a autorizacao do supervisor"));
    return false;
}

// Called when the copy lacks migrations. Every path ends this process: either it reopens on the
// server or it just closes, and a permanent copy first gets a request for a new one.
void TModoLocal::ConferirCopiaNaAbertura(int pendentes) {
    TAmbienteModoLocal& amb = Ambiente();
    LogErro(kArea, QStringLiteral("copia desatualizada"),
            QStringLiteral("faltam %1 migracao(oes) do livro deste executavel na copia: o caixa nao abre por ela").arg(pendentes));
    // With /local on the command line even a permanent copy takes the path that asks the operator,
    // and no new copy is requested.
    if (!SempreNaCopia() || TemChave("local")) {
        if (Confirmar(QStringLiteral("Sem o servidor"),
                      QStringLiteral("A cópia do banco deste computador é de uma versão anterior a este sistema, e o "
                                     "caixa não abre por ela.\r\n\r\nCom o servidor no ar, o sistema abre por ele."),
                      {}, {}, QStringLiteral("Abrir pelo servidor"), QStringLiteral("Fechar")))
            Reabrir(false);
        // Reached when the operator chose to close, when the restart failed, or when Terminar only
        // told the message loop to stop. In each case the program must not go on using this copy.
        amb.TerminarJa();
        return;
    }
    try {
        auto copia = NovaConexaoDaCopia();
        ConectarNaCopia(*copia);
        // The session is closed again before the restart. If the request fails the error is logged
        // and the program still reopens on the server.
        PedirACopia(*copia, QStringLiteral("E"));
        copia->Desconectar();
        LogAviso(kArea, QStringLiteral("copia desatualizada"),
                 QStringLiteral("copia nova pedida; o caixa abre pelo servidor ate ela ficar pronta"));
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("pedir a copia nova"), ClasseEMensagem(e));
    }
    Reabrir(false);
    amb.TerminarJa();
}

// ---------------------------------------------------------------- restarts

QStringList TModoLocal::ArgumentosDaReabertura(const QStringList& novas) {
    // Drops the switches of the previous change of side before adding the new ones. Arguments "x
    // /local" reopened with /servidor become "x /servidor"; if both stayed, /servidor would win in
    // Decidir on every later restart.
    QStringList r;
    for (const QString& a : Estado().Argumentos)
        if (!EhChaveDoModoLocal(a)) r << a;
    return r + novas;
}

bool TModoLocal::Reabrir(bool naCopia) {
    return naCopia ? ReabrirCom({QStringLiteral("/local")}, QStringLiteral("reabrindo na copia"),
                                QStringLiteral("reabrir na copia"))
                   : ReabrirCom({QStringLiteral("/servidor")}, QStringLiteral("reabrindo no servidor"),
                                QStringLiteral("reabrir no servidor"));
}

// Passes the register number on the command line, where CaixaAFechar of the new process finds it.
// The /servidor switch goes along because that method gives 0 on a copy.
bool TModoLocal::ReabrirParaFecharCaixa(int caixa) {
    return ReabrirCom({QStringLiteral("/servidor"), QStringLiteral("/fecharcaixa=") + QString::number(caixa)},
                      QStringLiteral("reabrindo no servidor para fechar o caixa"),
                      QStringLiteral("reabrir no servidor para fechar"));
}

// Adds no switch of its own: the next run drops /servidor and /fecharcaixa, and Decidir chooses by
// what copia.ini says.
bool TModoLocal::VoltarACopia() {
    return ReabrirCom({}, QStringLiteral("voltando a copia"), QStringLiteral("voltar a copia"));
}

bool TModoLocal::ReabrirPeloServidor(QString& mensagem) {
    const TEstadoServidor e = Ambiente().LerServidor().Estado;
    // A slow server is still one that answers, so it is accepted. In any other state the program
    // stays on the copy, since a restart would leave the operator without either side.
    if (e == TEstadoServidor::esConectado || e == TEstadoServidor::esLento) {
        LogInfo(kArea, QStringLiteral("abrir pelo servidor"), QStringLiteral("o operador do Quintavera remoto pediu"));
        if (Reabrir(false)) return true;
        mensagem = QStringLiteral("O sistema não conseguiu abrir de novo pelo servidor. Feche e abra o sistema.");
        return false;
    }
    mensagem = QStringLiteral("O servidor não responde agora, e o sistema segue trabalhando pela cópia deste computador. "
                              "Tente de novo quando a rede (ou a VPN) voltar.");
    return false;
}

// Prepares the exit and may not return. With a silent server the process ends here without
// finalization; otherwise the watchdog is started and the caller goes on to end the program
// normally.
void TModoLocal::SairSemFinalizacao(const QString& motivo) {
    TAmbienteModoLocal& amb = Ambiente();
    try {
        if (amb.ServidorSemResposta()) {
            LogAviso(kArea, QStringLiteral("saida sem o servidor"),
                     motivo + QStringLiteral(": o processo termina sem ") +
                         QStringLiteral("a finalizacao (o cliente do Firebird seguraria o fechamento na rede)"));
            amb.TerminarJa();
            return;
        }
        amb.IniciarVigia();
    } catch (const std::exception& e) {
        // A failure here does not stop the exit: the caller continues to its normal ending.
        LogErro(kArea, QStringLiteral("saida garantida"), ClasseEMensagem(e));
    }
}
