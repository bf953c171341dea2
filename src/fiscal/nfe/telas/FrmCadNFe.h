#pragma once
// "Emissão de NF-e": one NF-e typed, saved and (by later work) transmitted.
// A thin screen over TNotaNFe: the header fields, the product entry line,
// the items grid, the installments and the footer keys.
#include "fiscal/nfe/NotaNFe.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TBotaoBS;
class TBotaoIcone;
class TDados;
class TGradeBS;
class TAbasComplementoNFe;
class TEntradaRapidaNFe;
class QGridLayout;
class TModeloConsulta;
struct TProdutoBuscaNFe;

// F6: the import window over the open note, installed by the sale closing at
// start-up; true when it changed the note. Without it F6 is not available.
using TImportarParaNFe = std::function<bool(TDados& dados, TNotaNFe& nota, QWidget* dono)>;
void DefinirImportacaoNFe(TImportarParaNFe importar);

struct TEdicaoItemNFe;
class TfrmCadNFe : public QDialog {
    Q_OBJECT
public:
    // Opens on the note of that code, or on a new note of the company when 0.
    TfrmCadNFe(TDados& dados, int nota, QWidget* dono = nullptr);
    ~TfrmCadNFe() override;

    TNotaNFe& Nota() { return *m_nota; }
    QComboBox *cbCliente = nullptr, *cbNatureza = nullptr, *cbFinalidade = nullptr, *cbMovimento = nullptr,
              *cbIndPag = nullptr;
    QCheckBox *chkConsumidorFinal = nullptr, *chkGerarReceber = nullptr;
    QLineEdit *edProduto = nullptr, *edQtd = nullptr, *edPreco = nullptr, *edDesconto = nullptr, *edPCem = nullptr,
              *edFrete = nullptr;
    QSpinBox* edParcelas = nullptr;
    QLabel *lblNumero = nullptr, *lblSituacao = nullptr, *lblStatus = nullptr, *lblTotal = nullptr;
    TGradeBS *gradeItens = nullptr, *gradeParcelas = nullptr;
    TBotaoIcone* btProcurarCliente = nullptr;
    TBotaoBS *btGravar = nullptr, *btImportar = nullptr, *btTransmitir = nullptr, *btEspelho = nullptr,
             *btImprimir = nullptr, *btSair = nullptr, *btGerarParcelas = nullptr, *btTransp = nullptr,
             *btProdutos = nullptr, *btPessoas = nullptr;

    // The registers F7 and F9 open (modal, on a new record) and the product
    // search of F5 (the code and price chosen; 0 when none), replaced by tests.
    std::function<void()> AbrirCadastroDeProduto, AbrirCadastroDePessoa;
    std::function<std::pair<int, Decimal>()> PesquisarProdutoNaJanela;

public slots:
    // A product checked by the quick entry, as a new line.
    bool LancarItem(const TProdutoBuscaNFe& p, const Decimal& qtd, const Decimal& preco);
    bool Gravar();
    // F3: the note signed, sent and the answer applied.
    bool Transmitir();
    // F8: the DANFE of the stored XML, or a mirror of a note not sent yet.
    bool Espelho();
    // F4: the DANFE of a sent note, normal or simplified.
    bool Imprimir();
    QString UltimoEspelho() const { return m_espelho; }
    void GerarParcelas();
    bool ExcluirItemAtual();
    // "Impostos / Outros" · "Salvar alterações" on the line chosen in the list.
    bool SalvarItemAtual();
    // A cell of the items grid typed over (product code, quantity, price,
    // CFOP, CST or CSOSN): the line saved through the same rules, or the refusal shown and
    // the grid back to what is stored.
    bool EditarNaGrade(int linha, int coluna, const QString& texto);
    // The people register's search ("Procurar o cliente ou fornecedor no cadastro").
    void ProcurarCliente();
    // The recipient chosen: the nature and the final-consumer mark follow it.
    void ClienteEscolhido(int codigo);
    // F7 · Produtos and F9 · Pessoas: the registers, refused without the server.
    void CadastrarProduto();
    void CadastrarPessoa();
    // F5: the product search window; the chosen product becomes a line.
    void PesquisarProduto();

protected:
    void keyPressEvent(QKeyEvent* e) override;

public:
    void done(int r) override;

private:
    QWidget* MontarCabecalho();
    QWidget* MontarItens();
    QWidget* MontarRodape();
    void PreencherListas();
    void Mostrar();
    void LerCabecalhoDaTela();
    bool Tentar(const std::function<void()>& passo);
    void EmBreve(const QString& comando);
    void Importar();
    void OfertarExclusaoAoFechar();
    bool OfertarExclusaoDaRecusada();
    bool GravarPagamento();
    const TLinhaNFe* LinhaAtual() const;
    bool GravarLinhaEditada(const TLinhaNFe& antes, const std::function<TLinhaNFe()>& nova);
    void VoltarAosItens();
    void Boletos(int parcela, bool gerar);
    void MostrarSituacao(const TCabecalhoNFe& c);
    void AplicarTravas(const TCabecalhoNFe& c);
    void CadastroRapido(TBotaoBS* botao, const QString& semServidor, const std::function<void()>& abrir);

    TDados& d;
    std::unique_ptr<TNotaNFe> m_nota;
    TModeloConsulta* m_itens = nullptr;
    TEntradaRapidaNFe* m_entrada = nullptr;
    TAbasComplementoNFe* m_complemento = nullptr;
    class TAbaPagamentoNFe* m_pagamento = nullptr;
    class TAbaImpostosItemNFe* m_impostos = nullptr;
    class QTabWidget* m_abasItens = nullptr;
    QGridLayout* m_gradeCabecalho = nullptr;
    bool m_precisaGravar = true;
    bool m_mostrando = false;
    bool m_fechado = false;
    // The last F3 of this window was refused: closing offers the deletion.
    bool m_transmissaoRecusada = false;
    QDateTime m_gravadaEm;
    QString m_espelho;
    QString Terminal() const;
};

// The e-mail window filled with an authorised note (its XML, the customer's
// address, subject and message); warns instead when the company has no e-mail.
void EnviarEmailNFe(TDados& d, int codigo, QWidget* dono = nullptr);
