#include "core/data/Dados.h"

#include "core/connection/ArquivoConexao.h"
#include "core/connection/ClienteFirebird.h"
#include "core/connection/ConfigConexao.h"
#include "core/connection/DiagnosticoConexao.h"
#include "core/connection/SessaoDaLoja.h"
#include "core/data/AnexoAntecipado.h"
#include "core/data/ExcecoesDados.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "core/dialogs/Dialogo.h"

#include <QFileInfo>
#include <QSysInfo>
#include <utility>

namespace {
TDados* g_atual = nullptr;
const QString kBanco = QStringLiteral("Banco");

QString ClasseEMensagem(const std::exception& e) { return ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e); }

int VersaoMaior(const QString& versao) {
    int i = 0;
    while (i < versao.size() && versao[i].isDigit()) ++i;
    return versao.left(i).toInt();
}
}

TDados::TDados() : Transacao(Conexao.Transacao()), TransacaoLeitura(Conexao, TOpcoesTransacao::Leitura()) {
    g_atual = this;
    Conexao.Eventos.DepoisDeConectar = [this](TConexao&) { PrepararSessao(QStringLiteral("conexao")); };
}

TDados::~TDados() {
    Conexao.Desconectar();
    if (g_atual == this) g_atual = nullptr;
}

TDados* TDados::Atual() { return g_atual; }

bool TDados::NaCopia() const { return !ParametrosDoServidor.isEmpty() && Conexao.Params.ComoTexto() != ParametrosDoServidor; }

void TDados::DataModuleCreate() {
    Ganchos.CriarRecuperacao(*this);
    fIsDebug = false;
    Conexao.Desconectar();

    const QString pasta = PastaDoPrograma::Caminho();
    TConfigConexao cfg = LerConfigConexao(pasta);
    if (cfg.Leitura != TLeituraArquivo::laOk) {
        const QString explicacao = TextoDaLeitura(cfg);
        LogErro(kBanco, QStringLiteral("falha ao conectar"), cfg.Arquivo + QStringLiteral(" nao abre | causa: ") + explicacao);
        MostrarErro(QStringLiteral("Falha"), explicacao);
        vFechaPrograma = true;
        return;
    }
    DefinirConfigVigente(cfg);
    LogInfo(kBanco, QStringLiteral("conexao da loja"),
            QStringLiteral("de ") + cfg.NomeDoArquivo() + (cfg.Id.isEmpty() ? QString() : QStringLiteral(" (") + cfg.Id + ')') +
                QStringLiteral(" | ") + cfg.Endereco());

    cfg.AplicarEm(Conexao.Params);
    ParametrosDoServidor = Conexao.Params.ComoTexto();

    if (Ganchos.DecidirModoLocal() && !Ganchos.VoltarNaAbertura(*this, ParametrosDoServidor)) {
        IsGlobalOffline = !Ganchos.SempreNaCopia();
        Conexao.Params = TParametrosConexao::DeTexto(Ganchos.ParametrosDaCopia());
        LogAviso(kBanco, QStringLiteral("modo local"),
                 QStringLiteral("ligando na copia deste computador: ") + Conexao.Params.Valor(QStringLiteral("Database")));
        Ganchos.GarantirMotorDaCopia(*this);
    }

    // The client library is checked once, by Conectar, right before the attach
    // whose failure its text explains.
    if (!Ganchos.ConectadoNaInternet())
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Verifique sua conexão com a Internet !"));

    Ganchos.CarregarIdentidadeComputador();

    if (!Conectar()) {
        // Conectar already showed the failure.
    }
    PassosFinais();
}

// Step 14 of the sequence; false when the program is closing.
bool TDados::Conectar() {
    const QString pasta = PastaDoPrograma::Caminho();
    const bool naCopia = NaCopia();
    TConfigConexao cfg;
    ConfigConexaoVigente(cfg);
    QString textoCliente;
    ConferirClienteFirebird(CaminhoDoClienteFirebird(), VersaoClienteFB, textoCliente);
    try {
        if (!naCopia && !Ganchos.PapelDaCopia().isEmpty() && Ganchos.BaterNaPorta) {
            const QString host = Conexao.Params.Valor(QStringLiteral("Server")).trimmed();
            bool ok = false;
            int porta = Conexao.Params.Valor(QStringLiteral("Port")).toInt(&ok);
            if (!ok || porta <= 0) porta = 3050;
            if (!host.isEmpty() && Ganchos.BaterNaPorta(host, porta, 3000) == TResultadoBatida::SemResposta)
                throw EServidorSemResposta::NaPartida(host, porta);
        }
        // No automatic reconnection during the first connection.
        const bool reconexao = Conexao.ReconexaoAutomatica;
        Conexao.ReconexaoAutomatica = false;
        struct TRestaurar {
            TConexao& c;
            bool v;
            ~TRestaurar() { c.ReconexaoAutomatica = v; }
        } restaurar{Conexao, reconexao};
        OferecerAnexoAntecipado();
        try {
            Conexao.Conectar();
        } catch (const EBancoDeDados& e) {
            TConfigConexao nova;
            if (!naCopia && EhSenhaRecusada(e) && LerConexaoNova(pasta, nova)) {
                LogAviso(kBanco, QStringLiteral("conexao da loja"),
                         QStringLiteral("a senha da conexao em uso foi recusada; tentando a conexao nova preparada (") +
                             nova.Id + ')');
                DefinirConfigVigente(nova);
                nova.AplicarEm(Conexao.Params);
                Conexao.Conectar();
                QString erro;
                if (PromoverConexaoNova(pasta, &erro)) {
                    nova.Arquivo = pasta + QStringLiteral("Conexao.dat");
                    DefinirConfigVigente(nova);
                } else {
                    LogAviso(kBanco, QStringLiteral("conexao da loja"),
                             QStringLiteral("o Conexao.novo nao virou o Conexao.dat: ") + erro);
                }
                ParametrosDoServidor = Conexao.Params.ComoTexto();
                LogInfo(kBanco, QStringLiteral("conexao da loja"),
                        QStringLiteral("a conexao nova passou a valer neste computador (") + nova.Id + ')');
            } else if (naCopia && EhSenhaRecusada(e)) {
                LogAviso(kBanco, QStringLiteral("modo local"), QStringLiteral("o motor da copia recusou a senha; tentando a outra"));
                Conexao.Params.Definir(QStringLiteral("Password"), Ganchos.SenhaDoMotorDaCopia());
                Conexao.Conectar();
            } else {
                throw;
            }
        }
        if (naCopia) Ganchos.ArmarCopia(*this);
        return true;
    } catch (const std::exception& e) {
        FalhaAoConectar(e, textoCliente);
        return false;
    }
}

// The sequence's first attach takes the one made ahead when it was made with
// the very parameters the sequence ended on; a later attach never does.
void TDados::OferecerAnexoAntecipado() {
    TAnexoAntecipado* antecipado = std::exchange(AnexoAntecipado, nullptr);
    if (!antecipado) return;
    Conexao.AnexoOferecido = [this, antecipado](const TParametrosConexao& params) {
        return antecipado->Tomar(params, m_versaoDaSessaoAntecipada);
    };
}

void TDados::FalhaAoConectar(const std::exception& erro, const QString& textoCliente) {
    const bool naCopia = NaCopia();
    TConfigConexao cfg;
    ConfigConexaoVigente(cfg);
    QString causa;
    if (dynamic_cast<const EServidorSemResposta*>(&erro))
        causa = QStringLiteral("O servidor não respondeu na rede: confira a rede, a VPN e se o computador do servidor está ligado.");
    else if (!naCopia)
        causa = DiagnosticoFalhaConexao(erro, cfg);
    const TParametrosConexao& p = Conexao.Params;
    const QString servidor = p.Valor(QStringLiteral("Server")), porta = p.Valor(QStringLiteral("Port")),
                  banco = p.Valor(QStringLiteral("Database"));
    LogErro(kBanco, QStringLiteral("falha ao conectar"),
            QStringLiteral("servidor=") + servidor + QStringLiteral(" porta=") + porta + QStringLiteral(" banco=") + banco +
                QStringLiteral(" fbclient=") + VersaoClienteFB + QStringLiteral(" | ") + ClasseEMensagem(erro) +
                QStringLiteral(" | cliente: ") + textoCliente + QStringLiteral(" | causa: ") + causa);
    if (naCopia) {
        MostrarErro(QStringLiteral("Sem o servidor"),
                    QStringLiteral("A cópia deste computador não abriu, e sem ela o caixa não vende sem o servidor.\r\n\r\n"
                                   "Confira se o Sincronizador está aberto (o ícone ao lado do relógio do Windows) e abra "
                                   "o caixa de novo.\r\n\r\nO motor da cópia respondeu:\r\n") +
                        MensagemDaExcecao(erro));
        vFechaPrograma = true;
        Ganchos.EncerrarJa();
        return;
    }
    Ganchos.OferecerCopia(*this);
    QString texto;
    if (!textoCliente.isEmpty()) texto += textoCliente + QStringLiteral("\r\n\r\n");
    if (!causa.isEmpty()) texto += causa + QStringLiteral("\r\n\r\n");
    texto += QStringLiteral("Não foi possível conectar na base de dados!\r\n\r\nO servidor respondeu:\r\n") +
             MensagemDaExcecao(erro) + QStringLiteral("\r\n\r\nBanco    : ") + banco + QStringLiteral("\r\nServidor : ") +
             servidor + QStringLiteral("\r\nPorta    : ") + porta;
    if (causa.isEmpty())
        texto += QStringLiteral("\r\n\r\nSe não encontrar esse arquivo, restaure um backup ou contate o suporte do sistema.");
    MostrarErro(QStringLiteral("Falha"), texto);
    vFechaPrograma = true;
}

void TDados::PassosFinais() {
    auto semFalha = [](const std::function<void()>& passo) {
        try { passo(); } catch (...) {}
    };
    semFalha([&] { nometerminal = QSysInfo::machineHostName(); });
    semFalha([&] { MAC = Ganchos.EnderecoMac(); });
    semFalha([&] { Ganchos.DefinirSoltarConexao(*this); });
    if (vFechaPrograma) return;  // closing: no watch and no queries
    semFalha([&] {
        Ganchos.IniciarSentinela(*this, ParametrosDoServidor, nometerminal,
                                 QFileInfo(PastaDoPrograma::Executavel()).fileName(), Ganchos.VersaoDoPrograma(),
                                 Ganchos.IpLocal());
    });
    semFalha([&] { Ganchos.AbrirConsultasIniciais(*this); });
    semFalha([&] { Ganchos.AplicaNomeDoSistema(*this); });
    semFalha([&] { Ganchos.CarregarEmailDoSistema(*this); });
}

void TDados::PrepararSessao(const QString& motivo) {
    const QString r = QStringLiteral(" (") + motivo + ')';
    QString no = Ganchos.IdDoNoDesteComputador();
    try {
        DefinirNoDaSessao(Conexao, no);
    } catch (const std::exception& e) {
        LogErro(kBanco, QStringLiteral("identidade do computador fora da sessao") + r, ClasseEMensagem(e));
        no = QStringLiteral("(nao foi a sessao)");
    }
    if (!NaCopia()) {
        try {
            TConfigConexao cfg;
            ConfigConexaoVigente(cfg);
            DefinirConexaoDaSessao(Conexao, cfg.Origem == TOrigemConexao::ocArquivo ? cfg.Id : QString());
        } catch (const std::exception& e) {
            LogErro(kBanco, QStringLiteral("conexao da loja fora da sessao") + r, ClasseEMensagem(e));
        }
    } else if (Ganchos.SessaoSoConsulta()) {
        try {
            TConsulta(Conexao, QStringLiteral("select rdb$set_context('USER_SESSION', 'SYNC_CONSULTA', '1') from rdb$database"))
                .Abrir();
        } catch (const std::exception& e) {
            LogErro(kBanco, QStringLiteral("marca de consulta na sessao") + r, ClasseEMensagem(e));
        }
    }
    try {
        const QString antecipada = std::exchange(m_versaoDaSessaoAntecipada, QString());
        VersaoServidorFB = antecipada.isEmpty() ? PrepararSessaoFirebird(Conexao) : antecipada;
        const TParametrosConexao& p = Conexao.Params;
        LogInfo(kBanco, QStringLiteral("sessao preparada") + r,
                QStringLiteral("servidor Firebird ") + VersaoServidorFB + QStringLiteral(" | fbclient ") + VersaoClienteFB +
                    QStringLiteral(" | ") + p.Valor(QStringLiteral("Server")) + '/' + p.Valor(QStringLiteral("Port")) +
                    QStringLiteral(" | ") + p.Valor(QStringLiteral("Database")) + QStringLiteral(" | computador ") + no);
    } catch (const std::exception& e) {
        LogErro(kBanco, QStringLiteral("ajuste da sessao do Firebird falhou") + r, ClasseEMensagem(e));
    }
}

QString VersaoDoMotor(TConexao& conexao) {
    TConsulta q(conexao, QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') AS V FROM RDB$DATABASE"));
    q.Abrir();
    return q.Campo(QStringLiteral("V")).ComoTexto().trimmed();
}

QString PrepararSessaoFirebird(TConexao& conexao) {
    const QString versao = VersaoDoMotor(conexao);
    if (VersaoMaior(versao) >= 4) {
        conexao.ExecutarDireto(QStringLiteral("SET BIND OF INT128 TO LEGACY"));
        conexao.ExecutarDireto(QStringLiteral("SET BIND OF DECFLOAT TO LEGACY"));
        conexao.ExecutarDireto(QStringLiteral("SET BIND OF TIME ZONE TO LEGACY"));
    }
    return versao;
}

void DefinirNoDaSessao(TConexao& conexao, const QString& idDoNo) {
    TConsulta q(conexao, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'SYNC_NO_ID', CAST(:N AS VARCHAR(38))) "
                                        "AS R FROM RDB$DATABASE"));
    const QString no = idDoNo.trimmed();
    if (no.isEmpty()) q.Param(QStringLiteral("N")).Nulo(); else q.Param(QStringLiteral("N")).ComoTexto(no);
    q.Abrir();
}
