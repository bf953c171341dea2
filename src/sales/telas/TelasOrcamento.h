#pragma once
// The quote screens: the editor "Lançamento de Orçamento" (TfrmCadOrcamento)
// and the list "Orçamentos" (TfrmOrcamento), thin over sales/orcamento.
#include "sales/orcamento/Orcamento.h"

#include <QDialog>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class TCampoData;
class TBotaoBS;
class TBuscaPorColuna;
class TCartoesDeSituacao;
class TCadastrosDoEditor;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmCadOrcamento : public QDialog {
    Q_OBJECT
public:
    TfrmCadOrcamento(TDados& dados, int orcamento, bool somenteLeitura, QWidget* dono = nullptr);
    ~TfrmCadOrcamento() override;
    TCadastrosDoEditor& Cadastros() { return *m_cadastros; }
    int Codigo() const { return m_orc.Codigo; }

    QLineEdit *edtCliente = nullptr, *edtBarra = nullptr, *edtValidade = nullptr, *edtForma = nullptr;
    QLineEdit *edtDescPerc = nullptr, *edtDescValor = nullptr;
    QComboBox* cbVendedor = nullptr;
    // The customers matching the typed name, open below the name field.
    class TListaDeClientes* lstClientes = nullptr;
    QLabel *lblTotal = nullptr, *lblSituacao = nullptr, *lblSubtotal = nullptr;
    TGradeBS* grade = nullptr;
    // The pages "Itens" and "Observações" (the quote's OBS).
    class TAbasBS* abasOrcamento = nullptr;
    class QStackedWidget* paginasOrcamento = nullptr;
    class QPlainTextEdit* memoObs = nullptr;

public slots:
    void Gravar();
    void Finalizar();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool GuardarCabecalho();
    // Leaving the name field: the chosen customer (or the name typed freely) on the quote.
    void AplicarCliente();
    QString vpessoa;   // the customer name the quote has: typing it again opens no list
    void LancarCodigo();
    void ExcluirLinha();
    void EnterComoTab();
    void GravarCelula(const class QModelIndex& i);
    void Reler();
    // The grid's product column: its list of products, the line typed at the
    // end of the grid, the product the typed letters propose.
    void PrepararColunas();
    void NovaLinha();
    QString Digitado(const QString& texto);
    void FiltrarProdutos(const QString& letras);
    void LimparBusca();
    void DescricaoDigitada(int linha, int produto);
    void CodigoDigitado(int linha);
    void GradeEscolhida(int linha);
    void AtualizarGrades(int linha);
    Orcamento::TLinhaOrcamento LinhaDaGrade(int linha) const;
    void IrParaLinha(int codigo, const char* campo);
    int Coluna(const char* campo) const;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool m_porParte = false, m_preenchendo = false;
    int m_nova = -1;        // the grid row of the line not stored yet, -1 none
    int m_proposto = 0;     // first product of the typed letters, 0 none
    QString vletras;
    TModeloConsulta* m_produtos = nullptr;
    class TFonteDados* m_fonteProdutos = nullptr;
    TDados& d;
    Orcamento::TOrcamento m_orc;
    std::vector<Orcamento::TLinhaOrcamento> m_linhas;
    bool m_somenteLeitura = false;
    TModeloConsulta* m_modelo = nullptr;
    TCadastrosDoEditor* m_cadastros = nullptr;
};

class TfrmOrcamento : public QWidget {
    Q_OBJECT
public:
    TfrmOrcamento(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    TCampoData *cpDataInicial = nullptr, *cpDataFinal = nullptr;
    QLineEdit* edtLoc = nullptr;
    TGradeBS* grade = nullptr;
    QLabel *lbContagem = nullptr, *lbTotal = nullptr;
    std::vector<QLabel*> FNumSit;
    TCartoesDeSituacao* cartoes = nullptr;
    TBuscaPorColuna* busca = nullptr;
    // F2 only with the INCLUIR right of this screen; F3 and F4 with EDITAR.
    TBotaoBS *btnNovo = nullptr, *btnAlterar = nullptr, *btnCancelar = nullptr;

public slots:
    void CarregarLista();
    void Novo();
    void Alterar();
    void Cancelar();
    void Visualizar();
    // F6: the print choice (A4 page or the receipt text kept in "orcamento.txt").
    void ImprimirBobina();
    // The A4 page of the current quote, in the report viewer.
    void ImprimirA4();
    // F9 / F10: the quote's PDF by e-mail or to the WhatsApp sender.
    void Email();
    void WhatsApp();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The name, city and seller columns share the grid's free width.
    void AjustarColunas();
    int Atual() const;
    QString SituacaoAtual() const;
    TDados& d;
    int m_situacao = 0;
    bool m_incluir = false, m_editar = false, m_porParte = false, m_abriu = false;
    TModeloConsulta* m_modelo = nullptr;
};
