#pragma once
// The host of an analytic panel: writes the page (compiled into the program)
// under Relatorio/html, shows it in the embedded browser, pushes the computed
// payload into it once the page is ready and answers the page's requests.
// Without the browser the page is written with its data and a panel offers
// to open it in the system's browser.
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class IPaginaPainel;
class QTimer;
class QLabel;

struct TConfigPainel {
    QString area;            // of the log
    QString arquivo;         // the page file's name
    QString erroCalculo;     // alert prefixes of a failed first load and reload
    QString erroRecalculo;
    QString eventoRecarga = QStringLiteral("recarregar");
    QString textoFalha;      // the fallback's text before the reason
    QString textoFalhaFim;   // after it
    // Whether the host shows the page's loader before a recalculation (a page
    // that shows its own before it asks needs none).
    bool carregandoNoPedido = true;
    // When set, a failure is a warning dialog of this title instead of an
    // alert in the page (whose loader class is then taken off).
    QString tituloAviso;
};

// What the page's request asks of the host.
enum class TRespostaPagina { Ignorar, Recalcular };

class TPainelWeb : public QWidget {
public:
    TPainelWeb(TConfigPainel config, QWidget* dono);
    ~TPainelWeb() override;

    // The panel's payload (a script object literal); errors leave as exceptions.
    std::function<QString()> MontarDados;
    // The page's page template: the whole page with "<!--DADOS-->" where the data goes.
    std::function<QString()> Modelo;
    // A request of the page, already parsed; the panel applies it and says
    // whether to recalculate.
    std::function<TRespostaPagina(const QJsonObject&)> Acao;

    // The first show: writes the page and starts the browser (or the fallback).
    void Iniciar();
    void TratarMensagem(const QString& texto);
    void Recarregar();
    void RodarScript(const QString& script);

    QString Arquivo() const { return FArquivo; }
    bool Pronta() const { return FPronta; }
    bool Carregou() const { return FCarregou; }
    QWidget* PainelFalha() const { return FPainelFalha; }
    QTimer* TimerDados() const { return FTimerDados; }

    // The page's text with the payload in its data script.
    static QString EscreverPagina(const QString& modelo, const QString& payload);
    // "file://" + the path, blanks as "%20".
    static QUrl EnderecoDaPagina(const QString& caminho);
    // How the page file is handed to the system's browser (settable for tests).
    static std::function<void(const QUrl&)>& AbrirNoSistema();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString GravarPagina(const QString& payload);
    void CarregarDados();
    void Navegou(bool ok, int status);
    void MostrarFalha(const QString& motivo);
    void AbrirNoNavegador();
    void Falhou(const QString& prefixo, const QString& mensagem);

    TConfigPainel FConfig;
    bool FIniciado = false;
    bool FCarregou = false;
    bool FPronta = false;
    bool FComDados = false;  // the file on disk holds the payload
    QString FArquivo;
    QTimer* FTimerDados = nullptr;
    IPaginaPainel* FPagina = nullptr;
    QWidget* FPainelFalha = nullptr;
};
