/*
 * Joins the updater, the notification centre and the main window through replaceable functions.
 * The installation fills the window's hooks and the centre's sources; the window then calls those
 * hooks when it opens, after the login and when it closes. The notice, the closing step and the
 * notes each catch standard exceptions and log them, so that a failed update does not stop the
 * window.
 */
#include "app/VersaoNaJanela.h"

#include "core/data/ComandosDaAbertura.h"
#include "app/mainwindow/frmPrincipal.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "schema/localcopy/ModoLocal.h"
#include "schema/update/Atualizador.h"
#include "schema/update/AtualizadorConfig.h"
#include "schema/update/SituacaoAtualizacao.h"
#include "services/OSController.h"
#include "core/dialogs/Dialogo.h"
#include "ui/notifications/NotificacaoUI.h"
#include "ui/notifications/Notificacoes.h"

namespace {
const QString kAtualizacao = QStringLiteral("Atualizacao");

// Builds one block per version, with a blank line between blocks, and shows them in a single
// dialog. A note without a date gets only "Versão" and its number as heading.
void MostrarNotasNoDialogo(const QList<TNotaVersao>& notas) {
    QStringList blocos;
    for (const TNotaVersao& n : notas) {
        QString cabeca = QStringLiteral("Versão ") + n.Versao;
        if (!n.Data.isEmpty()) cabeca += QStringLiteral(" · ") + DataParaExibir(n.Data);
        blocos << cabeca + QStringLiteral("\r\n") + n.Notas;
    }
    MostrarDialogo(TTipoDialogo::tdInfo, QStringLiteral("Novidades desta atualização"), blocos.join(QStringLiteral("\r\n\r\n")),
                   {QStringLiteral("OK")}, {}, QStringLiteral("Para ler de novo depois: Ajuda > Histórico de atualizações."));
}

const TComandoDaAbertura kCertificadoDosParametros{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT VERSAO_BROWSER FROM VENDAS_PARAMETROS WHERE EMPRESA = :E")};

QString CertificadoDosParametros(TDados& dados) {
    TConsulta q(dados.Conexao, kCertificadoDosParametros.Texto());
    q.Param(QStringLiteral("E")) = dados.idEmpresa;
    q.Abrir();
    // No settings row for the company gives an empty text, the same answer as an empty field.
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}
}

TGanchosVersao& GanchosVersao() {
    // The reference is to the one shared object, so a caller can replace either function and later
    // calls use the replacement.
    static TGanchosVersao g{MostrarNotasNoDialogo, CertificadoDosParametros};
    return g;
}

QString ValidadeDoCertificado(TDados& dados) {
    try {
        // An unset hook is tested first because calling an empty std::function throws.
        return GanchosVersao().ValidadeDoCertificado ? GanchosVersao().ValidadeDoCertificado(dados) : QString();
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Principal"), QStringLiteral("validade do certificado"), MensagemDaExcecao(e));
        return {};
    }
}

void InstalarVersaoNaJanela(TDados& dados) {
    InstalarFontesDeNotificacao(dados);
    TGanchosPrincipal& g = GanchosPrincipal();
    g.AoAbrirVersao = ConferirVersaoNaAbertura;
    g.AoFecharVersao = [] {
        // The notice is detached before the package is applied, so a state change during the close
        // does not reach AvisarVersaoPronta.
        Atualizador().DefinirAoMudar({});
        AplicarVersaoNoFechamento();
    };
    g.MostrarNovidades = MostrarNovidades;
    g.ValidadeDoCertificado = ValidadeDoCertificado;
}

void InstalarFontesDeNotificacao(TDados& dados) {
    // Starts from the sources already set and replaces four of them, so the others keep their
    // values. Nothing takes effect until DefinirFontes hands the set back.
    TFontesNotificacoes f = TCentralNotificacoes::Fontes();
    // The sources keep this pointer and read through it when called, so dados must outlive them; a
    // later change of company is seen as well.
    TDados* d = &dados;
    f.validadeCertificado = [d] { return ValidadeDoCertificado(*d); };
    f.versaoPronta = [] {
        TAtualizador& at = Atualizador();
        // An empty text stands for no package ready.
        return at.TemPacotePronto() ? at.VersaoPronta().Texto() : QString();
    };
    f.naCopiaLocal = [] { return TModoLocal::Ativo(); };
    // The bell turns the recurrence contracts that fell due into orders (on
    // the server only: the centre asks naCopiaLocal first).
    f.gerarOSRecorrentes = [d] {
        TResultadoRecorrencia r;
        r.ok = TOSController::GerarOSRecorrentes(*d, r.geradas, r.mensagem);
        return r;
    };
    TCentralNotificacoes::DefinirFontes(std::move(f));
}

void ConferirVersaoNaAbertura() {
    TAtualizador& at = Atualizador();
    at.LimparRestos();
    at.RegistrarVersaoDoTerminal();
    // Attached last, after the clean-up and the recording of the version, so changes made by those
    // two steps raise no notice.
    at.DefinirAoMudar(AvisarVersaoPronta);
}

void AvisarVersaoPronta() {
    try {
        TAtualizador& at = Atualizador();
        // The updater calls this on its changes of state, so all but a ready state with a package
        // at hand are dropped here.
        if (at.Estado() != TEstadoAtualizacao::eaPronta || !at.TemPacotePronto()) return;
        const QString id = QStringLiteral("ATUALIZACAO");
        // The id is fixed, so each notice of this kind is published under the same one. It is
        // highlighted only when Publicar returns true.
        if (TCentralNotificacoes::Instancia().Publicar(
                id, TNivelNotificacao::nvInfo, QStringLiteral("Versão ") + at.VersaoPronta().Texto() + QStringLiteral(" pronta para instalar"),
                QStringLiteral("Foi baixada em segundo plano e conferida. A troca acontece ao fechar o sistema, ou agora se "
                               "você preferir."),
                QStringLiteral("Instalar agora"), QStringLiteral("MnAtualiza"), false))
            TNotificacaoUI::Destacar(id);
    } catch (const std::exception& e) {
        LogErro(kAtualizacao, QStringLiteral("aviso de versao pronta"), MensagemDaExcecao(e));
    }
}

void AplicarVersaoNoFechamento() {
    try {
        TAtualizador& at = Atualizador();
        if (!at.TemPacotePronto()) return;
        QString motivo;
        // The local copy can refuse the exchange; the reason is then logged and Aplicar is not
        // called, which leaves the package for a later close.
        if (!TModoLocal::PodeTrocarExecutavel(TModoLocal::ConexaoDaCopia(), 5000, motivo)) {
            LogAviso(kAtualizacao, QStringLiteral("versao nova fica para o proximo fechamento"), motivo);
            return;
        }
        QString erro;
        if (!at.Aplicar(erro)) LogAviso(kAtualizacao, QStringLiteral("nao aplicada no fechamento"), erro);
    } catch (const std::exception& e) {
        LogErro(kAtualizacao, QStringLiteral("aplicar no fechamento"), MensagemDaExcecao(e));
    }
}

void MostrarNovidades(TDados& dados) {
    try {
        // The display function is read from the hooks at this moment, so a replacement set after
        // the installation is the one used.
        MostrarNovidadesDoUsuario(dados.Conexao, dados.idUsuario, PastaDoPrograma::Caminho(),
                                  Atualizador().LerVersaoLocal().Texto(), GanchosVersao().MostrarNovidades);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Principal"), QStringLiteral("novidades da versao"), MensagemDaExcecao(e));
    }
}
