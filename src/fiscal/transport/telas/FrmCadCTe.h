#pragma once
// "Emissão de CT-e": the modal editor of one road CT-e. The operator fills
// the route, the parties, the vehicle, the cargo, the carried documents, the
// insurers and the taxes, saves (F2), transmits (F3), prints (F4) and imports
// NF-e (F5); F6 to F9 open the registers the CT-e points to. The rules are
// EditorCTe's, TransmissaoCTe's and ImportacaoNFeCTe's.
#include "fiscal/transport/EditorCTe.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class TBotaoBS;
class TComponenteCTe;
class TDados;

class TfrmCadCTe : public QDialog {
    Q_OBJECT
public:
    TfrmCadCTe(TDados& dados, int codigo, QWidget* dono = nullptr);
    ~TfrmCadCTe() override;
    // The CT-e component for a transmission or a print (tests: one on the simulated authority).
    std::function<std::unique_ptr<TComponenteCTe>()> CriarComponente;
    // The registers F6 to F9 open (the program's windows by default).
    std::function<void(int tecla)> AbrirCadastro;

    // F2: saves the header and checks what a transmission needs. True when it may be transmitted.
    bool Gravar();
    void Transmitir();
    void Imprimir();
    void Importar();
    void IncluirItem();
    void ExcluirItemAtual();
    void IncluirSeguradora();
    void AplicarSituacaoNaTela();
    int Codigo() const { return m_codigo; }

    QLabel *lbNumero = nullptr, *lbEmitente = nullptr, *lbReboques = nullptr, *lbUFIni = nullptr, *lbUFFim = nullptr,
           *lbSituacao = nullptr;
    QComboBox *cbCfop = nullptr, *cbTransportador = nullptr, *cbPlaca = nullptr, *cbTipo = nullptr, *cbDestinatario = nullptr,
              *cbRemetente = nullptr, *cbTomador = nullptr, *cbCidadeIni = nullptr, *cbCidadeFim = nullptr,
              *cbMetragem = nullptr, *cbCst = nullptr;
    QDateEdit *edData = nullptr, *edEntrega = nullptr;
    QCheckBox* ckAvulso = nullptr;
    QTabWidget* abas = nullptr;
    QTableWidget *gradeItens = nullptr, *gradeSeguradoras = nullptr;
    QPlainTextEdit *edObsFisco = nullptr, *edObsContribuinte = nullptr;
    QLineEdit *edChaveReferenciada = nullptr, *edQtd = nullptr, *edValorCarga = nullptr, *edBase = nullptr, *edAliquota = nullptr,
              *edValorServico = nullptr, *edRecebido = nullptr, *edValorIcms = nullptr, *edOutros = nullptr;
    QWidget* painelCabecalho = nullptr;
    TBotaoBS *btGravar = nullptr, *btTransmitir = nullptr, *btImprimir = nullptr, *btImportar = nullptr, *btDestinatario = nullptr,
             *btTransportador = nullptr, *btVeiculos = nullptr, *btRemetente = nullptr, *btSair = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CriarCabecalhoCTe(QWidget* area);
    void CriarAbas(QWidget* area);
    void CriarRodapeCTe();
    void CarregarListas();
    void Ler();
    void LerItens();
    void LerSeguradoras();
    void LerReboques();
    bool Coletar(TCabecalhoCTe& h);
    bool GravarCabecalho();
    void GravarItem(int linha);
    void GravarSeguradora(int linha);
    void RecalcularIcms();
    void Alterado();
    void Sair();
    bool Executar(const QString& acao, const std::function<void()>& f);

    TDados& d;
    int m_codigo;
    TCabecalhoCTe m_cab;
    bool m_lendo = true, m_transmitindo = false;   // true until the first reading: signals of the widgets being built
};

// "Importar para o CT-e": one NF-e of the company by number, or an NF-e XML
// file, into the open CT-e.
class TfrmImportarCTe : public QDialog {
    Q_OBJECT
public:
    TfrmImportarCTe(TDados& dados, int codigoCTe, QWidget* dono = nullptr);
    // F2: imports and closes; true when a note was imported.
    bool Importar();
    // "Procurar": the file the operator picks (the file dialog).
    std::function<QString()> EscolherArquivo;
    void Procurar();

    QCheckBox* ckXml = nullptr;
    QLabel* lbPrimeiro = nullptr;
    QComboBox* cbEmpresa = nullptr;
    QLineEdit *edNumero = nullptr, *edCaminho = nullptr;
    TBotaoBS *btProcurar = nullptr, *btImportar = nullptr, *btSair = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AplicarModo();
    TDados& d;
    int m_codigoCTe;
};
