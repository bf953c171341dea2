#pragma once
// "Nota Fiscal Eletrônica": the company's NF-e of one situation at a time
// (one card per situation with its count), in a period, by customer and by
// the search of the sorted column, with the listed total, the items of the
// selected note and the actions on it.
#include "fiscal/nfe/ListaNFe.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TdmNFe;
class TfrmFechamentoMesNFe;

class TfrmConsNFe : public QWidget {
    Q_OBJECT
public:
    TfrmConsNFe(TDados& dados, QWidget* dono = nullptr);

    TBotaoBS* btCartao[7] = {};
    QLineEdit* edBusca = nullptr;
    QComboBox *cbCliente = nullptr, *cbPeriodo = nullptr;
    QDateEdit *edInicio = nullptr, *edFim = nullptr;
    TGradeBS *grade = nullptr, *gradeItens = nullptr;
    QTabWidget* abas = nullptr;
    QLabel *lbChave = nullptr, *lbTotal = nullptr;
    TBotaoBS *btNovo = nullptr, *btAlterar = nullptr, *btDuplicar = nullptr, *btCancelar = nullptr, *btInutilizar = nullptr,
             *btRecuperar = nullptr, *btImprimir = nullptr, *btCCe = nullptr, *btEmail = nullptr,
             *btRelatorio = nullptr, *btWhatsApp = nullptr, *btFecharMes = nullptr, *btAtualizar = nullptr,
             *btProcurarCliente = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    const TFiltroNFe& Filtro() const { return m_filtro; }
    int CodigoAtual() const;

    // The editor the actions open (new: 0), replaced by tests.
    std::function<void(int nota)> AbrirEditor;
    // The file the XML is saved to (empty: cancelled), replaced by tests.
    std::function<QString(const QString& titulo, const QString& sugestao)> EscolherArquivoXml;
    // Called with the month-close card before it shows (tests drive it here).
    std::function<void(class TfrmFechamentoMesNFe&)> AoAbrirFechamentoMes = [](TfrmFechamentoMesNFe&) {};
    // Opens a folder in the system's file browser, replaced by tests.
    std::function<void(const QString& pasta)> AbrirPasta;
    // Where this computer's certificates, the authority's CA and the schemas
    // come from (empty: the program's and the company's settings).
    QString PastaCertificados, ArquivoCAs, PastaEsquemas;

public slots:
    void MontarLista();
    void EscolherCartao(int cartao);
    // A period preset: both dates set at once and the list rebuilt.
    void EscolherPeriodo(int periodo);
    // The customers-and-suppliers lookup beside the customer list.
    void ProcurarCliente();
    void EscolherColuna(int coluna);
    void Novo();
    void Alterar();
    // A copy of the selected note as a new open note, opened in the editor.
    void Duplicar();
    // The list's pop-up "Salvar XML...", F11 WhatsApp and F10 the list report.
    void SalvarXml();
    void WhatsApp();
    void Relatorio();
    // F4: an open note deleted, an authorised one cancelled at the authority.
    void Cancelar();
    // F5, F6, F8: voiding a range, recovering a note in duplicity, a correction letter.
    void Inutilizar();
    void Recuperar();
    void CartaCorrecao();
    // F7: the DANFE of the selected note from its stored XML.
    void Imprimir();
    // F12: the month-close card (package for the accountant, e-mail, WhatsApp).
    void FecharMes();
    QString UltimoPacote() const { return m_pacote; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<TdmNFe> ModuloFiscal();
    void HabilitarAcoes();
    void LerItens();
    TDados& d;
    TFiltroNFe m_filtro;
    TModeloConsulta *m_modelo = nullptr, *m_itens = nullptr;
    QString m_pacote;
};
