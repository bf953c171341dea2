#pragma once
// "Importar para a venda": the list of one kind of document (sales that can
// come back to the till, closed quotes) filtered by number and period, with
// the count and the total of the list, and the import of the chosen row into
// the till's sale. The tab bar switches list.
#include "pos/ImportacaoPDV.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TAbasBS;
class TBotaoBS;
class TCabecalhoBS;
class TCampoData;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TVendaPDV;

class TfrmImportar : public QDialog {
    Q_OBJECT
public:
    TfrmImportar(TDados& dados, TVendaPDV& venda, TListaImportacao lista, QWidget* dono = nullptr);

    QLineEdit* edtNumero = nullptr;
    TCampoData* edtDataIni = nullptr;
    TCampoData* edtDataFim = nullptr;
    TAbasBS* Abas = nullptr;
    TGradeBS* Grade = nullptr;
    TModeloConsulta* Lista = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblTotal = nullptr;
    TBotaoBS* btnImportar = nullptr;
    TListaImportacao ListaAtual() const { return m_lista; }

    // F5, "Filtrar" (F9) and Enter in the filter fields.
    void AtualizarClick();
    // The import button, a double click, F2 (F3 on quotes), Enter on the list.
    void ImportarClick();
    void TrocouAba();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Vestir();
    void Rodar(const std::function<void()>& f);
    TDados& d;
    TVendaPDV& m_venda;
    TListaImportacao m_lista;
    TCabecalhoBS* m_cabecalho = nullptr;
};
