#pragma once
// "Cadastro de Produtos": one product created or changed. The window shows
// the general card, five sections (options, taxation, kit/grid/batches,
// prices, scale) and saves through the register's rules (CadastroProduto).
#include "catalog/CadastroProduto.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class TBotaoBS;
class TCabecalhoBS;
class TDados;
class QTimer;
class TPainelPrecoPorTabela;
class TGradeBS;
class TModeloConsulta;
struct TTrabalhoGTIN;

class TFrmCadProduto : public QDialog {
    Q_OBJECT
public:
    // codigo 0: a new product with the register's new-product values.
    TFrmCadProduto(TDados& dados, int codigo, QWidget* dono = nullptr);
    ~TFrmCadProduto() override;

    // The product's code after a save (0 while nothing was saved).
    int CodigoGravado() const { return m_gravado; }
    const TProdutoEmEdicao& Produto() const { return m_p; }
    // Shows another row (a duplicate made by the list) in place of the one opened.
    void Carregar(TProdutoEmEdicao p);

    // The widgets of the product's columns, by column name.
    QLineEdit* Texto(const QString& coluna) const { return m_textos.value(coluna); }
    QCheckBox* Marca(const QString& coluna) const { return m_marcas.value(coluna); }
    QComboBox* Lista(const QString& coluna) const { return m_listas.value(coluna); }

    QStackedWidget* paginas = nullptr;
    QList<TBotaoBS*> secoes;  // Configuração, Tributação, Kit/grade/lote, Preços, Balança
    TGradeBS* gradeLinhas = nullptr;
    TGradeBS* gradeComponentes = nullptr;
    TGradeBS* gradeLotes = nullptr;
    TGradeBS* gradePrecos = nullptr;
    TModeloConsulta* modeloLinhas = nullptr;
    TModeloConsulta* modeloComponentes = nullptr;
    TModeloConsulta* modeloLotes = nullptr;
    TGradeBS* gradeReferencias = nullptr;  // "Referências Iguais"
    TModeloConsulta* modeloReferencias = nullptr;
    QComboBox* cbComponente = nullptr;
    QLineEdit* edQtdComponente = nullptr;
    QLabel* lblTotalItens = nullptr;
    QLabel* lblTotalCusto = nullptr;
    // The fiscal status strip at the bottom: the problems the fiscal check
    // still finds; a click while there are some opens the taxation section.
    QLabel* lblStatus = nullptr;
    QLineEdit* edDescricaoNCM = nullptr;           // the official description of the NCM typed (read only)
    TPainelPrecoPorTabela* painelTabelas = nullptr;  // the product in each price table
    QLabel* lblSituacaoServico = nullptr;       // "Situação do item" of the service page
    QLabel* lblComoCadastrarServico = nullptr;  // "Como cadastrar"
    int ProblemasFiscais() const { return m_problemasFiscais; }
    // The product photo, or the empty panel; a click on it chooses a picture file.
    QLabel* lblFoto = nullptr;
    // Asks the picture file to use as the photo (the system's file dialog by default).
    std::function<QString()> EscolherArquivoDaFoto;
    bool ConsultaGTINEmCurso() const { return m_consultaGTIN; }
    // "Histórico de alterações": what the NCM suggestion found and did.
    QPlainTextEdit* txtHistorico = nullptr;

public slots:
    bool Gravar();
    void Sair();
    void MostrarSecao(int n);
    void NovaLinhaDaGrade();
    void IncluirComponente();
    void ExcluirComponente();
    void GerarCodigoBalanca();
    // The promotion's dates and prices cleared (after a question), or the
    // promotion running from today with no end in sight.
    void LimparPromocaoClick();
    void ValidadeIndefinidaClick();
    // "Replicar tributação": the taxation of a product chosen in the product search.
    void ReplicarTributacaoDeOutro();
    void AtualizarStatusFiscal();
    // Side actions of the footer: the product's labels and its serial numbers.
    void IncluirEtiquetas();
    void AbrirEmbalagens();
    void VerSeries();
    // "Movimentação": the product's stock card.
    void VerMovimentacao();
    // "Gerar automático": every size of the saved product at once.
    void GerarGradeAutomatica();
    // The NAT_REC code table of the PIS/COFINS nature of revenue (modal).
    void MostrarTabelaNatRec();
    // The button beside the barcode: the product's data from the outside GTIN
    // database, asked on a background thread while the window goes on working.
    void ConsultarGTIN();
    // The photo: from a picture file, cleared, searched on the web, copied to
    // every product of the same reference.
    void EscolherFoto();
    void LimparFoto();
    void BuscarFoto();
    void FotoNaReferencia();
    // The NCM suggestion for a description: taken, offered in a choice (with
    // `perguntar`) or only written to the history; `quieto` shows no waiting window.
    void ObterNCMProduto(const QString& descricao, bool perguntar, bool quieto);
    // The NCM search button: the suggestion with the choice, unless an NCM is typed.
    void verifica_ncm();
    // The choice of a medium-confidence suggestion, asked once the event that
    // found it is over and only while nothing changed meanwhile.
    void ConfirmarNCMSugerido();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void Montar();
    QWidget* MontarCartaoGeral();
    QWidget* MontarConfiguracao();
    QWidget* MontarTributacao();
    QWidget* MontarKitGradeLote();
    QWidget* MontarPrecos();
    QWidget* MontarBalanca();
    QLineEdit* CampoTexto(QWidget* pai, const QString& coluna, int largura = 0);
    QCheckBox* CampoMarca(QWidget* pai, const QString& coluna, const QString& texto, const QString& dica);
    QComboBox* CampoLista(QWidget* pai, const QString& coluna, const QList<TOpcao>& opcoes);
    void Mostrar();
    void MostrarCabecalho();
    void MostrarItens();
    void MostrarReferenciasIguais();
    void Recolher();
    void AoSair(const QString& coluna);
    void AtualizarSecoes();
    // The register of a list's entries (group, brand, unit, active
    // ingredient), opened over the register; its choice comes back here.
    void CadastroRapido(const QString& coluna);
    void AtualizarTotais();
    bool Alterado();
    void DadosMudaram();
    void MostrarDescricaoNCM();
    // The service fields follow the item type: enabled only for a service.
    void AtualizaAbaServico();
    void ConcluirConsultaGTIN(const TTrabalhoGTIN& t);
    void MostrarFoto();
    // The fields whose column differs from what they show are shown again.
    void MostrarColunasMudadas();
    void RecarregarLista(const QString& coluna, const QVariant& escolhido);

    TDados& m_dados;
    TProdutoEmEdicao m_p;
    int m_gravado = 0;
    bool m_mostrando = false;
    bool m_validando = false;
    int m_problemasFiscais = 0;
    QString m_ncmMostrado;
    QTimer* m_timerFiscal = nullptr;
    TCabecalhoBS* m_cabecalho = nullptr;
    QHash<QString, QLineEdit*> m_textos;
    QHash<QString, QCheckBox*> m_marcas;
    QHash<QString, QComboBox*> m_listas;
    QHash<QString, QString> m_mostrado;  // text each field showed when the product was shown
    bool m_consultaGTIN = false;
    QString m_ncmPendente;       // description waiting for the deferred NCM question
    QString m_ultimoPerguntado;  // code + "|" + description last asked about
    QHash<QString, QString> m_antesDaConsulta;  // what the fields showed when the look-up started
};
