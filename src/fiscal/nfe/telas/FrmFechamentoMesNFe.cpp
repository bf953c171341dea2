/*
 * Drives the month's package from one dialog: the constructor works out where the files belong,
 * Gerar has them written, and the two send methods pass them on. The path in edPacote is what
 * these methods share, with m_relatorio beside it for the list report, and HabilitarEnvio allows
 * sending only while that zip exists on disk. The period is fixed when the window is created.
 * FechamentoMesNFe decides on refusals and builds the files, while RemessaContador looks after the
 * accountant's contact and the WhatsApp queue.
 */
#include "fiscal/nfe/telas/FrmFechamentoMesNFe.h"

#include "catalog/labels/EtiquetasFaixas.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/FechamentoMesNFe.h"
#include "fiscal/nfe/RemessaContador.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const QString kModulo = QStringLiteral("Fiscal");

// A read-only box still lets the user select and copy its text, which suits the two paths: they
// can be read here but only the code changes them.
QLineEdit* Campo(QWidget* pai, const char* nome, bool soLeitura) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(soLeitura);
    return e;
}
}  // namespace

TfrmFechamentoMesNFe::TfrmFechamentoMesNFe(TDados& dados, const QDate& inicio, const QDate& fim, const QString& pastaNFe,
                                           QWidget* dono)
    : QDialog(dono), d(dados), m_inicio(inicio), m_fim(fim), m_pastaNFe(pastaNFe) {
    setObjectName(QStringLiteral("frmFechamentoMesNFe"));
    setWindowTitle(QStringLiteral("Finalizar o mês fiscal"));
    setFont(FonteDoTexto(12));
    setFixedWidth(640);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Finalizar o mês fiscal"),
                                    QStringLiteral("Remessa dos XML das NF-e do período para a contabilidade.")));
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(16, 8, 16, 8);
    auto* aviso = new QLabel(QStringLiteral("Junta num .zip os XML das NF-e do período e o relatório da lista.\n"
                                            "Não fecha nem bloqueia nada: nenhuma nota é alterada ou impedida de mudar depois.\n"
                                            "Nota ABERTA, em CONTINGÊNCIA ou em DUPLICIDADE no período barra a geração.\n"
                                            "O período é o do filtro da tela, e as duas datas precisam ser do mesmo mês."),
                             corpo);
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("background: #FFF8E1; border: 1px solid #F1D27A; border-radius: 6px; padding: 8px;"));
    lc->addWidget(aviso);
    auto* form = new QFormLayout;
    edEmail = Campo(corpo, "edEmail", false);
    edFone = Campo(corpo, "edFone", false);
    // Twenty characters hold the 15 of the pattern "(00) 00000-0000" and leave five for a prefix.
    // The placeholder is only a hint; the box doesn't enforce that format.
    edFone->setMaxLength(20);
    edFone->setPlaceholderText(QStringLiteral("(00) 00000-0000"));
    edPacote = Campo(corpo, "edPacote", true);
    edPastaRelatorio = Campo(corpo, "edPastaRelatorio", true);
    form->addRow(QStringLiteral("E-MAIL DO CONTADOR"), edEmail);
    form->addRow(QStringLiteral("WHATSAPP DO CONTADOR"), edFone);
    form->addRow(QStringLiteral("ARQUIVO .ZIP COM OS XML E O PDF"), edPacote);
    form->addRow(QStringLiteral("PASTA DO RELATÓRIO"), edPastaRelatorio);
    lc->addLayout(form);
    pbGerar = new QProgressBar(corpo);
    pbGerar->setObjectName(QStringLiteral("pbGerar"));
    pbGerar->setValue(0);
    lc->addWidget(pbGerar);
    lblStatus = new QLabel(corpo);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lc->addWidget(lblStatus);
    caixa->addWidget(corpo);
    auto* rodape = CriarRodape(this);
    btGerar = CriarBotaoDaFuncao(rodape, QStringLiteral("Gerar arquivo"), QStringLiteral("Junta num .zip os XML das NF-e do período"),
                                 [this] { Gerar(); }, fnProcessar);
    btEmail = CriarBotaoDaFuncao(rodape, QStringLiteral("E-mail"), QStringLiteral("Manda o .zip por e-mail para o contador"),
                                 [this] { EnviarPorEmail(); }, fnNeutro);
    btWhatsApp = CriarBotaoDaFuncao(rodape, QStringLiteral("WhatsApp"), QStringLiteral("Manda o .zip pelo Falador para o contador"),
                                    [this] { EnviarPeloWhatsApp(); }, fnNeutro);
    btFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha este quadro (Esc)"), [this] { reject(); },
                                  fnSair);
    caixa->addWidget(rodape);

    edEmail->setText(RemessaContador().Email(d));
    edFone->setText(RemessaContador().Fone(d));
    // The paths depend on the start date and not on the end date, and they are known before
    // anything is generated. A zip left by an earlier run for the same month is therefore found at
    // once and can be sent without generating it again.
    const TFechamentoMesNFe c = FechamentoMesNFe::Caminhos(d, m_inicio, m_pastaNFe);
    edPacote->setText(c.pacote);
    edPastaRelatorio->setText(c.pastaMes);
    m_relatorio = c.relatorio;
    HabilitarEnvio();
}

// The disk decides, not whether Gerar ran in this window. Call it after any step that may have
// created the zip or switched a send button off.
void TfrmFechamentoMesNFe::HabilitarEnvio() {
    const bool existe = QFile::exists(edPacote->text());
    btEmail->setEnabled(existe);
    btWhatsApp->setEnabled(existe);
}

bool TfrmFechamentoMesNFe::Gerar() {
    // `recusa` is the reason in words, empty when the period may be packed. It is asked before the
    // button is disabled, so the early return has nothing to restore.
    const QString recusa = FechamentoMesNFe::Recusa(d, m_inicio, m_fim);
    if (!recusa.isEmpty()) {
        Avisar(QStringLiteral("Atenção"), recusa);
        return false;
    }
    btGerar->setEnabled(false);
    lblStatus->setText(QStringLiteral("Gerando os XML do período..."));
    // Lets the status text and the disabled button appear before the generation occupies this
    // thread.
    QApplication::processEvents();
    bool ok = false;
    try {
        const TFechamentoMesNFe r = FechamentoMesNFe::Gerar(d, m_inicio, m_fim, m_pastaNFe, [this](int feitas, int total) {
            // A range of 0 to 0 would turn the bar into a busy indicator, so an empty period still
            // gets a maximum of 1. The maximum is set before the value because the bar ignores
            // values above it: 150 of 200 would be lost against the default maximum of 100.
            pbGerar->setMaximum(qMax(1, total));
            pbGerar->setValue(feitas);
        });
        // The returned paths replace those worked out in the constructor, so both send methods use
        // the files just written.
        m_relatorio = r.relatorio;
        edPacote->setText(r.pacote);
        Informar(QStringLiteral("Informação"), QStringLiteral("Arquivos Gerados. Clique em Enviar E-Mail !"));
        // A DANFE that couldn't be made is a warning and not a failure: the zip doesn't need the
        // PDF, so the method still returns true.
        if (r.danfeFalhas > 0)
            Avisar(QStringLiteral("Fechar o mês"),
                   QStringLiteral("Os XML do período foram gerados, mas %1 DANFE em PDF não pôde ser gerado.\nMotivo: %2\n"
                                  "O zip para a contabilidade não precisa do PDF.")
                       .arg(r.danfeFalhas)
                       .arg(r.danfeErro));
        lblStatus->setText(QStringLiteral("%1 arquivo(s) no zip.").arg(r.arquivos.size()));
        ok = true;
    } catch (const std::exception& e) {
        // Clears "Gerando os XML do período..." so the window doesn't seem to be working still
        // behind the error box.
        lblStatus->clear();
        MostrarErro(QStringLiteral("Fechar o mês"), MensagemDaExcecao(e));
    }
    // Runs after success and failure alike, as does the line that gives the generate button back.
    HabilitarEnvio();
    btGerar->setEnabled(true);
    return ok;
}

void TfrmFechamentoMesNFe::EnviarPorEmail() {
    // Off while the e-mail window is open. An empty address or a declined confirmation also ends
    // at HabilitarEnvio below, which restores the button if the zip is there.
    btEmail->setEnabled(false);
    const QString email = edEmail->text().trimmed();
    if (email.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe E-mail do Contador!"));
    } else if (RemessaContador().ConfirmarSeVazio(edPacote->text())) {
        pbGerar->setValue(1);
        TFrmEmail janela(d.Conexao, d.idEmpresa, this);
        janela.vNome = FantasiaDaEmpresa(d);
        janela.vTipo = QStringLiteral("NFE");
        janela.vTituloAnexo = QStringLiteral("NFE EMITIDAS");
        // The files travel as ordinary attachments taken from the list, not as the XML of a single
        // note.
        janela.eNotaFiscal = false;
        janela.AnexaArquivo = true;
        janela.edtEmail->setText(email);
        // The subject puts the year first and the message the day first: June 2024 gives
        // "REF.202406" here and "01062024 A 30062024" in the text.
        janela.EdtAssunto->setText(QStringLiteral("XML E DANFE NF-e REF.") + m_fim.toString(QStringLiteral("yyyyMM")));
        janela.edtMensagem->setPlainText(QStringLiteral("SEGUE EM ANEXO XML REF. ") + m_inicio.toString(QStringLiteral("ddMMyyyy")) +
                                         QStringLiteral(" A ") + m_fim.toString(QStringLiteral("ddMMyyyy")));
        janela.AdicionarAnexo(edPacote->text());
        // The report is optional and is attached only if its file exists; QFile::exists is also
        // false for an empty path.
        if (QFile::exists(m_relatorio)) janela.AdicionarAnexo(m_relatorio);
        janela.exec();
        // exec() returns once the window is closed, and the contact is then stored whatever the
        // result of the window was.
        RemessaContador().GuardarContato(d, email, edFone->text(), kModulo);
    }
    HabilitarEnvio();
}

void TfrmFechamentoMesNFe::EnviarPeloWhatsApp() {
    QString fone = edFone->text().trimmed();
    // Only the start date names the month, which is enough because both dates of the period have
    // to fall in the same one.
    const QString mensagem = QStringLiteral("Segue em anexo o arquivo com os XML das notas fiscais emitidas no período ") +
                             m_inicio.toString(QStringLiteral("MM/yyyy")) + QLatin1Char('.');
    // On false nothing is stored, and the phone box and the status line stay as they were.
    if (!RemessaContador().MandarPeloWhatsApp(d, QStringLiteral("Finalizar o mês pelo WhatsApp"), edPacote->text(), mensagem,
                                              QStringLiteral("NFE"), kModulo, fone))
        return;
    // The same `fone` goes to the box, the stored contact and the status line, so the three agree
    // on the number used.
    edFone->setText(fone);
    RemessaContador().GuardarContato(d, edEmail->text(), fone, kModulo);
    // Success here means that the message was queued, not delivered, and the text says so.
    lblStatus->setText(QStringLiteral("Fechamento na fila do Falador para ") + fone + QLatin1Char('.'));
}
