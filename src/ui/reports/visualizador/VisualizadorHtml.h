#pragma once
// TfrmVisualizadorHtml: shows an HTML report (or any local HTML file) in an
// embedded browser, in a modal window. The page's own buttons ask for the 80 mm
// print ("termica80") and for sending the report by WhatsApp ("whatsapp", a PDF
// written beside the HTML and queued through TWhatsApp). Printing goes through a
// PDF (A4 or the roll) opened by the system's viewer, unless the caller prints
// the 80 mm roll itself. A report that offers exports ("exportar:<format>")
// is saved where the user chooses, as PDF or through the report's own tables
// (spreadsheet, CSV, XML, word-processor file). The same class turns an HTML file into a PDF without
// showing it (GerarPdf), on A4 or the 80 mm roll.
// The page may only show the report file itself and data: content; an outside
// link clicked by the user goes to the system's browser.
#include <QDialog>
#include <QElapsedTimer>
#include <QSizeF>
#include <QString>
#include "platform/os/Impressao.h"
#include "ui/reports/ExportacaoRelatorio.h"
#include <QUrl>
#include <functional>

class QLabel;
class QTimer;
class QWebEngineView;
class TPaginaRelatorio;

enum class TFormatoPdf { fpA4, fp80mm };

class TfrmVisualizadorHtml : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVisualizadorHtml(QWidget* parent = nullptr);
    ~TfrmVisualizadorHtml() override;

    // Empty when the embedded browser can run; otherwise the reason.
    static QString MotivoIndisponivel();
    static bool WebViewDisponivel() { return MotivoIndisponivel().isEmpty(); }
    // Shows the file modally; returns when the window closes. Without the
    // embedded browser (or when it fails) the file opens in the system's browser.
    static void Exibir(const QString& aArquivo, const QString& aTitulo, const std::function<void()>& aAoTermica80,
                       const QString& aFoneSugestao, const QString& aNomeCliente);
    // Writes the HTML file as a PDF beside it, without showing the page.
    static bool GerarPdf(const QString& aArquivoHtml, const QString& aTitulo, QString& oArquivoPdf, QString& oMotivo,
                         TFormatoPdf aFormato = TFormatoPdf::fpA4);
    // The browser's own data folder under the user's local data folder.
    static QString PastaDeDados();
    // How outside addresses and files are handed to the system (settable for tests).
    static std::function<void(const QUrl&)>& AbrirNoSistema();
    // The save dialog (window, caption, suggested path, filter) → the chosen
    // path, empty when the user gives up (settable for tests).
    using TEscolherDestino = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    static TEscolherDestino& EscolherDestino();

    // Display mode, without blocking: keeps the caller's values and starts
    // loading the file. `Carregou` tells when the page is there.
    void Carregar(const QString& aArquivo, const QString& aTitulo, const std::function<void()>& aAoTermica80,
                  const QString& aFoneSugestao, const QString& aNomeCliente);
    // A message of the page ("termica80", "whatsapp"); anything else is ignored.
    void MensagemDaPagina(const QString& aMensagem);
    // Prints the page to a PDF file; `pronto` gets the outcome.
    void ImprimirPdf(const QString& aDestino, TFormatoPdf aFormato, const std::function<void(bool ok)>& pronto);

    QWebEngineView* Navegador() const { return FNavegador; }
    bool Falhou() const { return FFalhou; }
    const QString& Motivo() const { return FMotivo; }
    const QString& TituloBase() const { return FTituloBase; }

signals:
    void Carregou(bool ok);
    void PdfConcluido(bool ok, const QString& arquivo);
    void Exportado(bool ok, const QString& arquivo);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void IniciarNavegacao();
    void NavegacaoConcluida(bool ok);
    void EnviarPorWhatsApp();
    // "Salvar como" of the page: asks where, then writes the format there.
    void Exportar(TFormatoExportacao aFormato);
    void ExportarPdf(const QString& aCaminho);
    void GravarExportacao(TFormatoExportacao aFormato, const QString& aCaminho, const QString& aDados);
    void ConcluirExportacao(bool ok, const QString& aCaminho, const QString& aErro);
    // The page printed to a PDF that the system's viewer opens for printing.
    void ImprimirPeloSistema(TFormatoPdf aFormato);
    // "Imprimir 80mm" without a caller's own printing: silently on this
    // computer's receipt printer (its queue, or raw ESC/POS to its device or
    // port); the system's printing of the 80 mm PDF when it has none.
    void ImprimirTermica80();
    void ConcluirImpressao(TResultadoImpressao resultado, const QString& erro);
    QString FImpressoraUsada;
    void Falhar(const QString& motivo);
    void MostrarEspera();
    void EsconderEspera();
    void RodarScript(const QString& script);

    QString FArquivo;
    QString FTituloBase;
    bool FFalhou = false;
    QElapsedTimer FTique;
    qint64 FMsCriacao = -1;
    QString FMotivo;
    std::function<void()> FAoTermica80;
    QString FFoneSugestao;
    QString FNomeCliente;
    QWidget* FEspera = nullptr;
    QLabel* FRotuloEspera = nullptr;
    bool FSoPdf = false;
    QString FPdfDestino;
    TFormatoPdf FFormatoPdf = TFormatoPdf::fpA4;
    bool FPdfOk = false;
    bool FGerandoPdf = false;
    QString FTextoEspera;
    QTimer* FTempoLimite = nullptr;
    std::function<void(bool)> FAoPdf;
    QWebEngineView* FNavegador = nullptr;
    TPaginaRelatorio* FPagina = nullptr;
};

// Puts the viewer into GanchosRelatorio().Exibir; called once at start-up.
void InstalarVisualizadorHtml();

namespace VisualizadorHtml {
// The page size of the 80 mm roll for a page `alturaPx` CSS pixels high:
// 80 mm wide, the height plus 0.6 in, at least 3 in (1200 px when unmeasured).
QSizeF PaginaTermica80Pol(int alturaPx);
// Whether the page may show this address: the report file itself or data:.
bool EnderecoPermitido(const QUrl& url, const QUrl& arquivo);
}
