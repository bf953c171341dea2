/*
 * Connects the NF-e screens to the rest of the program by handing over functions that run later.
 * Hooks for e-mail, the state-registration query and the contingency go to other modules, while
 * the shell's registry receives the console, the editor, a layout, a menu command and the start
 * card. The screen factories get their data from the context passed to them; the e-mail and query
 * hooks have none and ask TDados::Atual() at each call.
 */
#include "fiscal/nfe/telas/RegistroNFe.h"

#include "access/central/RegistroCentral.h"
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "fiscal/nfe/CardsDocumentos.h"
#include "fiscal/nfe/ContingenciaEditorNFe.h"
#include "fiscal/nfe/DmNFe.h"
#include "fiscal/nfe/FechamentoMesNFe.h"
#include "registers/ConsultaIE.h"
#include "fiscal/nfe/TransmissaoNFe.h"
#include "fiscal/nfe/telas/CentralDocFiscais.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "fiscal/nfe/telas/FrmConsNFe.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "platform/base/Relogio.h"
#include "ui/shell/CardsDoInicio.h"

// Labels are addressed by name, as `prefixo` plus Emitidas, Valor, Cont or Pend: "lblNfe" gives
// "lblNfeEmitidas". The names must match those the card was registered with.
void MostrarDocumentosNoCard(const TContextoCard& c, const QString& prefixo, const TCardDocumentos& d,
                             const QString& contingencia, const QString& pendentes, const QString& rejeitadas) {
    c.Definir(prefixo + QStringLiteral("Emitidas"), TextoContagemCard(d.Autorizadas), {});
    c.Definir(prefixo + QStringLiteral("Valor"), TextoValorCard(d.Valor), {});
    c.Pendencia(prefixo + QStringLiteral("Cont"), d.Contingencia, DicaDoCard({{d.Contingencia, contingencia}}));
    // Pending and rejected documents share one figure, and the hint keeps them apart: 3 pending
    // and 2 rejected show 5, with each count passed beside its own text.
    c.Pendencia(prefixo + QStringLiteral("Pend"), d.Pendentes + d.Rejeitadas,
                DicaDoCard({{d.Pendentes, pendentes}, {d.Rejeitadas, rejeitadas}}));
}

void RegistrarTelasNFe(TRegistroShell& registro) {
    // The editor's transmission mails an authorised note through the e-mail window.
    DefinirEnvioEmailNFe([](int codigo) {
        // With no current TDados the note isn't mailed and no message appears.
        if (TDados* d = TDados::Atual()) EnviarEmailNFe(*d, codigo, nullptr);
    });
    // The people register asks the state-registration query of the fiscal engine.
    DefinirConsultaIE([](const QString& documento, const QString& uf, std::optional<TInscricaoConsultada>& achada) {
        TDados* d = TDados::Atual();
        // The reason goes back as the returned text, and `achada` keeps whatever the caller had in
        // it.
        if (!d) return QStringLiteral("sem a conexão com o banco");
        return TdmNFe(*d).ConsultaIE(documento, uf, [&](const TdmNFe::TCadastroIE& c) {
            // Runs only if the query delivers a registration. `achada` is the caller's own
            // variable captured by reference, so this callback must not be kept beyond the call.
            achada = TInscricaoConsultada{c.regime, c.ie, c.habilitada};
        });
    });
    // F3 offers the contingency when the state's authoriser is out or the last send went unanswered.
    DefinirContingenciaEditorNFe(std::make_shared<TContingenciaEditorNFe>());
    // Fiscal > NF-e opens the console; its F2 and other screens open the editor on a new note.
    registro.Aba(ItemMenu::MnNFe, ItemMenu::MnNFe, [](const TContextoTela& c) { return new TfrmConsNFe(c.dados, c.dono); });
    registro.Modal(TelaShell::EditorNFe, ItemMenu::MnNFe,
                   [](const TContextoTela& c) { return new TfrmCadNFe(c.dados, 0, c.dono); });
    // The month's list for the accountant is drawn by the program under this template's name.
    registro.Layout(QLatin1String(FechamentoMesNFe::kLayoutRelNFe), [] { return TDefinicaoLayout{}; });
    // The window lives on the stack, so it is filled before exec() and gone when the command ends.
    // The date is the program clock's, so the subject carries the month in which the command is
    // run.
    registro.Comando(QStringLiteral("MnEnviarSped"), [](const TContextoTela& c) {
        TFrmEmail janela(c.dados.Conexao, c.dados.idEmpresa, c.dono);
        PreencherEmailSped(janela, c.dados.Conexao, c.dados.idEmpresa, Relogio::Agora().date());
        janela.exec();
    });
    registro.Card(CardDoInicio("pnl_nfe", "NF-e", "NF-e", ItemMenu::MnNFe, 0xF570, 0x6610F2,
                               {LinhaDoCard("lblNfeEmitidas", "EMITIDAS"), LinhaDoCard("lblNfeValor", "VALOR (R$)"),
                                LinhaDoCard("lblNfeCont", "CONTINGÊNCIA"), LinhaDoCard("lblNfePend", "PENDENTES"),
                                LinhaDoCard("Label2", "CERTIFICADO VENCE")},
                               [](const TContextoCard& c) {
                                   // Fills the four lines whose names start with "lblNfe";
                                   // "Label2" lies outside that prefix and isn't touched by this
                                   // call.
                                   MostrarDocumentosNoCard(c, QStringLiteral("lblNfe"),
                                                           LerCardNFe(c.conexao, c.empresa, c.hoje),
                                                           QStringLiteral("emitida(s) em contingência"),
                                                           QStringLiteral("aberta(s) sem transmitir"),
                                                           QStringLiteral("denegada(s)/duplicidade"));
                               }));
}

// The page receives only its owner from here, whereas the console and the editor are also given
// the TDados of their context.
void RegistrarPaginasNFe(TRegistroCentral& registro) {
    registro.Pagina(TAssuntoCentral::DocFiscais,
                    [](const TContextoPaginaCentral& c) { return new TfrmCentralDocFiscais(c.dono); });
}
