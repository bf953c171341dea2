/*
 * Connects the start-up hooks of TDados to the static methods of TModoLocal and gives the waits on
 * the copy a status window. InstalarModoLocal registers the arguments, then fills two sets of
 * callbacks: the environment, which TModoLocal calls, and dados.Ganchos. A wait takes its progress
 * callback from a TProgressoComJanela, which writes to the one process-wide window function and
 * closes it when destroyed. The callbacks keep references to dados and to the lock, so both must
 * outlive them.
 */
#include "schema/localcopy/GanchosModoLocal.h"

#include "core/connection/InstanciaUnica.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/ParametrosConexao.h"
#include "schema/localcopy/ModoLocal.h"
#include "schema/localcopy/PoliticaLocal.h"
#include "schema/localcopy/Sincronizador.h"
#include "schema/migrations/AberturaDoBanco.h"
#include "core/dialogs/Dialogo.h"

#include <QFileInfo>

namespace {
const QString kBanco = QStringLiteral("Banco");

TJanelaDeStatus& JanelaDeStatus() {
    static TJanelaDeStatus j;
    return j;
}
}

// The callback holds this, so the object has to live longer than the wait that uses it; the
// callers here keep it in a local variable around the call.
std::function<void(const QString&)> TProgressoComJanela::Aviso() {
    return [this](const QString& texto) {
        if (!JanelaDeStatus()) return;
        if (texto.isEmpty()) {
            Fechar();
            return;
        }
        // Set before the window is called, so that the destructor still closes it if that call
        // throws.
        m_aberta = true;
        JanelaDeStatus()(texto);
    };
}

TProgressoComJanela::~TProgressoComJanela() { Fechar(); }

void TProgressoComJanela::Fechar() {
    // The flag keeps a wait that showed nothing from closing a window it did not open, and makes a
    // second call harmless.
    if (m_aberta && JanelaDeStatus()) JanelaDeStatus()(QString());
    m_aberta = false;
}

void DefinirJanelaDeStatusDoModoLocal(TJanelaDeStatus status) { JanelaDeStatus() = std::move(status); }

bool FechamentoDoServidorNaCopia(TDados& dados, QString& aMotivo) {
    TProgressoComJanela janela;
    return TModoLocal::ConferirMarcasDeFechamento(dados.idUsuario, janela.Aviso(), aMotivo);
}

// Returns without a restart when there is no usable role, when PodeAbrirNaCopia refuses or when
// the operator declines. An error is logged and not passed on.
void OferecerCopia(TDados&) {
    try {
        const QString papel = TModoLocal::PapelDaCopia();
        if (papel.isEmpty()) return;
        QString recusa;
        if (!TModoLocal::PodeAbrirNaCopia(recusa)) {
            LogAviso(kBanco, QStringLiteral("modo local indisponivel"), recusa);
            return;
        }
        const bool caixa = papel == QLatin1String("C");
        const QString texto =
            caixa ? QStringLiteral("O servidor não respondeu, mas este computador pode vender pela cópia do banco que ele "
                                   "guarda.\r\n\r\nO que for vendido sobe para o servidor quando ele voltar.")
                  : QStringLiteral("O servidor não respondeu, mas este computador pode seguir pela cópia do banco que ele "
                                   "guarda: as listas, os relatórios e as consultas.\r\n\r\nPela cópia nada é gravado: "
                                   "cadastro, venda e financeiro esperam o servidor voltar.");
        if (Confirmar(QStringLiteral("Sem o servidor"), texto, {}, {},
                      caixa ? QStringLiteral("Vender sem o servidor") : QStringLiteral("Seguir pela cópia"),
                      QStringLiteral("Fechar")))
            TModoLocal::Reabrir(true);
    } catch (const std::exception& e) {
        LogErro(kBanco, QStringLiteral("oferecer o modo local"), ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
    }
}

void ConferirCopiaDesatualizada(TDados& dados) {
    if (!dados.NaCopia() || !TModoLocal::Ativo()) return;
    const int faltam = MigracoesFaltandoNaCopia(dados.Conexao);
    if (faltam > 0) TModoLocal::ConferirCopiaNaAbertura(faltam);
}

// Has to run before the hooks are used, above all Decidir, which finds no local mode in a program
// that was not registered.
void InstalarModoLocal(TDados& dados, const QStringList& argumentos, TInstanciaUnica* instancia,
                       TJanelaDeStatus status) {
    TModoLocal::RegistrarPrograma(argumentos);
    // A starting value: Decidir puts the role from copia.ini in its place when the run goes to the
    // copy.
    DefinirPapelLocal(QStringLiteral("C"));
    InstalarPoliticaDeNumeracao(dados.Conexao, nullptr);
    if (status) DefinirJanelaDeStatusDoModoLocal(std::move(status));
    TAmbienteModoLocal& amb = TModoLocal::Ambiente();
    if (instancia) {
        amb.LiberarInstancia = [instancia] { instancia->Liberar(); };
        amb.RetomarInstancia = [instancia] {
            instancia->Adquirir(QFileInfo(PastaDoPrograma::Executavel()).fileName());
        };
    }
    amb.IdDoNo = [&dados] { return dados.Ganchos.IdDoNoDesteComputador(); };
    // Without a connection the book cannot be compared, and 0 lets the age check carry on with its
    // other steps.
    amb.MigracoesPendentes = [&dados] { return dados.Conexao.Conectado() ? MigracoesFaltandoNaCopia(dados.Conexao) : 0; };

    TGanchosDados& g = dados.Ganchos;
    g.DecidirModoLocal = [] { return TModoLocal::Decidir(); };
    g.VoltarNaAbertura = [](TDados&, const QString& parametros) {
        TProgressoComJanela janela;
        return TModoLocal::VoltarNaAbertura(parametros, janela.Aviso());
    };
    g.SempreNaCopia = [] { return TModoLocal::SempreNaCopia(); };
    g.PapelDaCopia = [] { return TModoLocal::PapelDaCopia(); };
    g.ParametrosDaCopia = [] {
        TParametrosConexao p;
        TModoLocal::ParametrosDaCopia(p);
        return p.ComoTexto();
    };
    g.GarantirMotorDaCopia = [](TDados&) {
        TProgressoComJanela janela;
        TModoLocal::GarantirMotor(janela.Aviso());
    };
    g.SenhaDoMotorDaCopia = [] { return SenhaDoMotorDaCopia(PastaDoPrograma::Caminho()); };
    g.ArmarCopia = [](TDados& d) {
        QString mensagem;
        bool ok;
        {
            // The inner block destroys the status window before the error dialog opens, so the two
            // are not on screen together.
            TProgressoComJanela janela;
            ok = TModoLocal::Armar(d.Conexao, janela.Aviso(), mensagem);
        }
        if (ok) return;
        MostrarErro(QStringLiteral("Sem o servidor"), mensagem);
        d.vFechaPrograma = true;
        d.Ganchos.EncerrarJa();
    };
    g.OferecerCopia = [](TDados& d) { OferecerCopia(d); };
    // Role 'Q' on the copy only while the server is missing: nothing is written.
    g.SessaoSoConsulta = [] { return TModoLocal::CaixaNaCopia() && !TModoLocal::SempreNaCopia(); };
}
