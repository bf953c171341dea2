// The NFC-e panel's documents out: the DANFCe printed, e-mailed or sent by
// WhatsApp from the note's stored XML, the list report of the card shown, and
// the month page that packs the month's XML for the accountant.
#include "core/data/Dados.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfce/AcoesPainelNFCe.h"
#include "fiscal/nfce/FechamentoMesNFCe.h"
#include "fiscal/nfce/telas/FrmNFCe.h"
#include "fiscal/nfce/telas/PecasDoPainelNFCe.h"
#include "fiscal/nfe/EnvioEmail.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/XmlNFe.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/reports/WhatsApp.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const QString kAtencao = QString::fromUtf8("Atenção");
}  // namespace

// Reads the note's whole panel record and keeps only the XML. The actions below that also need the
// situation, number or tax values call LerNotaDoPainel themselves, so one read serves them all.
QString TfrmNFCe::XmlDaNota(int nota) const { return PainelNFCe::LerNotaDoPainel(m_dados.Conexao, nota).xml; }

// Prints from the stored record rather than from the grid row, so the XML, situation and tax
// values come from the same read. A code of 0 means there is no note to act on, and the method
// ends without a message.
void TfrmNFCe::ImprimirF6() {
    const int nota = CodigoAtual();
    if (!nota) return;
    const PainelNFCe::TNotaDoPainel n = PainelNFCe::LerNotaDoPainel(m_dados.Conexao, nota);
    // XML made only of blanks counts as missing, and the user is told here instead of the print
    // routine receiving it.
    if (n.xml.trimmed().isEmpty()) {
        Avisar(kAtencao, QString::fromUtf8("O XML da NFC-e não está disponível."));
        return;
    }
    try {
        // The tax values go in the order federal, municipal, state; WhatsApp() below shows which
        // field is which.
        ImpressaoNFe::ImprimirNFe(m_dados.Conexao, m_dados.idEmpresa, m_dados.nometerminal, n.xml, n.situacao, QStringLiteral("NFCe"),
                                  n.fed, n.mun, n.est);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Erro ao visualizar a NFC-e: ") + MensagemDaExcecao(e));
    }
}

// The e-mail window lives on the stack and exec() blocks until it closes, so every field has to be
// filled before that call.
void TfrmNFCe::EmailF8() {
    const int nota = CodigoAtual();
    if (!nota) return;
    const PainelNFCe::TNotaDoPainel n = PainelNFCe::LerNotaDoPainel(m_dados.Conexao, nota);
    TFrmEmail janela(m_dados.Conexao, m_dados.idEmpresa, this);
    janela.vNumero = QString::number(n.numero);
    janela.vNome = PainelNFCe::LerEmpresaDoPainel(m_dados.Conexao, m_dados.idEmpresa).fantasia;
    janela.vTipo = QStringLiteral("NFCE");
    janela.eNotaFiscal = true;
    janela.XmlNota = n.xml;
    janela.edtEmail->setText(n.email);
    janela.EdtAssunto->setText(QString::fromUtf8("NFC-e nº") + QString::number(n.numero));
    janela.edtMensagem->setPlainText(QString::fromUtf8("SEGUE EM ANEXO XML E DANFE NFC-e nº") + QString::number(n.numero));
    janela.exec();
}

// Finds or draws the DANFCe PDF, then hands its path to the sending prompt. With no note, no XML
// or no PDF it returns without a message; only an exception leaves a trace, in the log.
void TfrmNFCe::WhatsApp() {
    const int nota = CodigoAtual();
    if (!nota) return;
    const PainelNFCe::TNotaDoPainel n = PainelNFCe::LerNotaDoPainel(m_dados.Conexao, nota);
    if (n.xml.trimmed().isEmpty()) return;
    QString pdf;
    try {
        QString pasta = PainelNFCe::LerEmpresaDoPainel(m_dados.Conexao, m_dados.idEmpresa).pastaPdf;
        // With no PDF folder configured for the company, the file goes to a "danfce" folder under
        // the system's temporary directory.
        if (pasta.isEmpty()) pasta = QDir::temp().filePath(QStringLiteral("danfce"));
        // The XML is parsed before the file check, so an exception raised while reading it ends
        // the action even when a PDF is already on disk.
        const TNFe nfe = LerXmlNFe(ProcNFe::Nota(n.xml.toUtf8()));
        // The name is built from the access key, so the same note leads to the same path on each
        // call and the check below can find an earlier PDF.
        pdf = QDir(pasta).filePath(ChaveAcesso::NomeDeArquivo(n.chave, QStringLiteral("-nfe.PDF")));
        if (!QFile::exists(pdf)) {
            QDir().mkpath(pasta);
            TDadosImpressao di;
            di.cancelada = n.situacao == QLatin1String("C");
            di.tribFederal = n.fed;
            di.tribEstadual = n.est;
            di.tribMunicipal = n.mun;
            Danfe::PdfDanfce(nfe, di, pdf, Danfe::TPaginaDanfce{210, {10, 10, 10, 10}});
        }
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("DANFCe para WhatsApp nao gerado"), MensagemDaExcecao(e));
        return;
    }
    // Covers a drawing step that returned without an exception but left no file; the prompt needs
    // a path that exists.
    if (!QFile::exists(pdf)) return;
    TWhatsApp::PerguntarEEnviar(QStringLiteral("Enviar NFC-e por WhatsApp"), n.whatsapp,
                                QString::fromUtf8("Conforme solicitado, segue o DANFE da NFC-e número ") + QString::number(n.numero) +
                                    QLatin1Char('.'),
                                pdf, QStringLiteral("NFCE"), n.razao,
                                PainelNFCe::LerEmpresaDoPainel(m_dados.Conexao, m_dados.idEmpresa).razao);
}

// Builds a three-section report for the selected card: totals by day, note by note, and by
// taxation. The dates are read once, so the correction, the title and the three queries cover the
// same period.
void TfrmNFCe::RelatorioF7() {
    const QDate inicio = edInicio->date(), fim = edFim->date();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btRelatorio->setEnabled(false);
    try {
        // Must run before the queries below, so that they read the notes after the correction.
        AcoesPainelNFCe::CorrigirNotasDivergentes(m_dados, m_dados.idEmpresa, inicio, fim);
        const int cartao = PainelNFCe::IndiceDaSituacaoNFCe(m_filtro.situacao);
        TRelatorioHtml r(QStringLiteral("Lista de NFC-e"), PainelNFCe::LegendaDaSituacao(cartao) + QStringLiteral(" - ") +
                                                               inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                                                               fim.toString(QStringLiteral("dd/MM/yyyy")));
        // The closing queries take a list of situations; here it holds just the selected card's,
        // matching the caption in the title.
        const QStringList situacao{m_filtro.situacao};
        TTransacao tr(m_dados.Conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(m_dados.Conexao, &tr);
        // Columns belong to the section opened last, so the order is new section, its columns,
        // open the query, load it. One query object serves the three sections, so each result must
        // be loaded before the next one is opened.
        r.NovaSecao(QStringLiteral("Resumo por dia"));
        r.AddColuna(QString::fromUtf8("Emissão"), QStringLiteral("DATA_EMISSAO"), TAlinRel::raCentro, QStringLiteral("data"), false);
        r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        FechamentoMesNFCe::AbrirResumoPorDia(q, m_dados.idEmpresa, inicio, fim, situacao);
        r.CarregarDataset(q);
        r.NovaSecao(QStringLiteral("Nota a nota"));
        r.AddColuna(QString::fromUtf8("Nº"), QStringLiteral("NUMERO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        r.AddColuna(QString::fromUtf8("Emissão"), QStringLiteral("DATA_EMISSAO"), TAlinRel::raCentro, QStringLiteral("data"), false);
        r.AddColuna(QStringLiteral("Chave de acesso"), QStringLiteral("CHAVE"), TAlinRel::raEsquerda, {}, false);
        r.AddColuna(QStringLiteral("Protocolo"), QStringLiteral("PROTOCOLO"), TAlinRel::raCentro, {}, false);
        r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        FechamentoMesNFCe::AbrirNotaANota(q, m_dados.idEmpresa, inicio, fim, situacao);
        r.CarregarDataset(q);
        r.NovaSecao(QString::fromUtf8("Por tipo de tributação"));
        r.AddColuna(QStringLiteral("CST"), QStringLiteral("CST"), TAlinRel::raCentro, {}, false);
        r.AddColuna(QStringLiteral("CSOSN"), QStringLiteral("CSOSN"), TAlinRel::raCentro, {}, false);
        r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        FechamentoMesNFCe::AbrirPorTributacao(q, m_dados.idEmpresa, inicio, fim, situacao);
        r.CarregarDataset(q);
        // The rows are already in the report by now, so the query and its transaction end before
        // the report opens or the notice waits for the user.
        q.Fechar();
        tr.Commit();
        if (r.QtdLinhas() > 0) r.Abrir();
        else
            Avisar(QStringLiteral("Nada para imprimir"),
                   QString::fromUtf8("Nenhuma nota à nesta situação no período. Troque o filtro da tela e tente de novo."));
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    // Reached after success and after a caught exception alike. An early return added to the try
    // block would leave the button disabled and the wait cursor on.
    btRelatorio->setEnabled(true);
    QApplication::restoreOverrideCursor();
    // The correction above may have changed notes, so the list on screen is loaded again.
    AtualizarListaNFCe();
}

void TfrmNFCe::CriarPaginaMes() {
    paginaMes = CriarPaginaMesContador(
        this, {QStringLiteral("Gerar PDF / XML"), QString::fromUtf8("Grava o XML e o PDF das notas e compacta o mês"), 278, false,
               [this] { GerarMes(); }, [this] { EnviarMes(); }, [this] { FecharPagina(); }});
}

// Prepares the month page and shows it only when everything was loaded: remaining divergent notes,
// an empty list or an exception each return first.
void TfrmNFCe::AbrirFechamentoMes() {
    const QDate inicio = edInicio->date(), fim = edFim->date();
    try {
        AcoesPainelNFCe::CorrigirNotasDivergentes(m_dados, m_dados.idEmpresa, inicio, fim);
        // Lists what is still divergent after the correction. If two notes remain, the message
        // shows its heading and two lines, and the page stays closed.
        const QStringList divergentes = FechamentoMesNFCe::ListarNotasDivergentes(m_dados.Conexao, m_dados.idEmpresa, inicio, fim);
        if (!divergentes.isEmpty()) {
            Avisar(kAtencao, QStringLiteral("Recupere as NFC-e:") + QStringLiteral("\r\n") + divergentes.join(QStringLiteral("\r\n")));
            return;
        }
        // Tests the rows loaded in the list on screen, not a new count of the period.
        if (m_modelo->rowCount() == 0) return;
        const FechamentoMesNFCe::TPastasMes p = FechamentoMesNFCe::PastasDoMes(m_dados.Conexao, m_dados.idEmpresa, inicio);
        // The page is reused, so old addresses are cleared or they would pile up at each opening.
        // The company's own address is set last because filling an empty combo selects its first
        // entry.
        paginaMes.email->clear();
        paginaMes.email->addItems(FechamentoMesNFCe::EmailsDoContador(m_dados.Conexao));
        paginaMes.email->setCurrentText(FechamentoMesNFCe::EmailDoContadorDaEmpresa(m_dados.Conexao, m_dados.idEmpresa));
        paginaMes.arquivo->setText(p.zip);
        paginaMes.caminho->setText(p.mes);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
        return;
    }
    paginaMes.progresso->setValue(0);
    paginaMes.pagina->show();
    CentrarPagina();
}

// Both checks return an empty text when all is well and otherwise the message to show. They run
// before the button is disabled, so their early returns leave it enabled.
void TfrmNFCe::GerarMes() {
    const QDate inicio = edInicio->date(), fim = edFim->date();
    if (const QString p = FechamentoMesNFCe::ConferirPeriodo(inicio, fim); !p.isEmpty()) {
        Avisar(kAtencao, p);
        return;
    }
    if (const QString p = FechamentoMesNFCe::ConferirPendentes(m_dados.Conexao, m_dados.idEmpresa, inicio, fim); !p.isEmpty()) {
        Avisar(kAtencao, p);
        return;
    }
    paginaMes.gerar->setEnabled(false);
    try {
        // The maximum is set before the value because a progress bar ignores values outside its
        // range: with 250 notes and the default maximum of 100, a value of 150 would be dropped.
        const FechamentoMesNFCe::TPacoteMes r = FechamentoMesNFCe::GerarPacote(m_dados, inicio, fim, [this](int feitas, int total) {
            paginaMes.progresso->setMaximum(total);
            paginaMes.progresso->setValue(feitas);
            // Lets the bar repaint during the long run while clicks and keys stay queued, so the
            // user cannot start another action halfway.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        Informar(QString::fromUtf8("Informação"), QString::fromUtf8("Compactação concluída!"));
        // PDF failures do not abort the package: they come back as a count with the first reason,
        // and are reported after the success message.
        if (r.pdfFalhas > 0)
            Avisar(kAtencao, QString::fromUtf8("Os XML do mês foram gerados e compactados, mas %1 PDF(s) não saíram.\r\n\r\nMotivo: %2\r\n\r\n"
                                               "Gere de novo se precisar dos PDFs. O arquivo do contador não depende deles.")
                                 .arg(r.pdfFalhas)
                                 .arg(r.primeiraFalha));
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    paginaMes.gerar->setEnabled(true);
}

// Sends the package whose path is on the page and does not build it, so GerarMes() has to have
// left the file there.
void TfrmNFCe::EnviarMes() {
    const QString email = paginaMes.email->currentText().trimmed().toLower();
    if (email.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe E-mail do Contador!"));
        return;
    }
    if (!QFile::exists(paginaMes.arquivo->text())) {
        Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Arquivo não existe"));
        return;
    }
    paginaMes.enviar->setEnabled(false);
    try {
        const QDate inicio = edInicio->date(), fim = edFim->date();
        const FechamentoMesNFCe::TPastasMes p = FechamentoMesNFCe::PastasDoMes(m_dados.Conexao, m_dados.idEmpresa, inicio);
        // The list PDF is produced again for each sending and must exist before the next call,
        // which attaches it beside the package.
        FechamentoMesNFCe::GerarListaNFCePdf(m_dados.Conexao, m_dados.idEmpresa, inicio, fim, p.lista);
        // The subject ends in the start date's year and month, six digits with no separator; month
        // 3 is written 03.
        const TResultadoEmail r = FechamentoMesNFCe::EnviarAoContador(
            m_dados.Conexao, m_dados.idEmpresa, email, QStringLiteral("XML E DANFE NFC-e REF.") + inicio.toString(QStringLiteral("yyyyMM")),
            QStringLiteral("SEGUE EM ANEXO ARQUIVOS DE NF-E"), QStringLiteral("NFCE"), {paginaMes.arquivo->text(), p.lista},
            [this](const QString&, int passo) {
                paginaMes.progresso->setValue(passo);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        // A result other than sent is shown only if it brings a text, under its own title or,
        // lacking one, the general warning title.
        if (r.situacao == TResultadoEmail::Situacao::Enviado) InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("E-mail Enviado Com Sucesso!"));
        else if (!r.texto.isEmpty()) Avisar(r.titulo.isEmpty() ? kAtencao : r.titulo, r.texto);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    paginaMes.enviar->setEnabled(true);
}
