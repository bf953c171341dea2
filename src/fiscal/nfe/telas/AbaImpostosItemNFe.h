#pragma once
// The NF-e editor's "Impostos / Outros" tab: the current line's quantity,
// price, discount, CFOP, tax codes and rates, additional text and the fuel's
// ANP data. "Salvar alterações" saves the line through the editor;
// "Voltar aos itens" goes back to the list ready for the next product.
#include "fiscal/nfe/EdicaoItemNFe.h"

#include <QWidget>
#include <functional>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class TBotaoBS;

class TAbaImpostosItemNFe : public QWidget {
    Q_OBJECT
public:
    struct TLigacoes {
        std::function<void()> Salvar, Voltar;
    };
    TAbaImpostosItemNFe(TLigacoes ligacoes, QWidget* pai);

    // The line shown (null: no line to edit).
    void Mostrar(const TLinhaNFe* linha);
    TEdicaoItemNFe Ler() const;
    void SetEditavel(bool editavel);
    QLineEdit* Campo(const QString& nome) const;
    QComboBox* cbUFCombustivel = nullptr;
    QLabel *lblItem = nullptr, *lblValorICMS = nullptr;
    TBotaoBS *btSalvar = nullptr, *btVoltar = nullptr;

private:
    void RecalcularValorICMS();
    TLigacoes m_lig;
    std::map<QString, QLineEdit*> m_campos;
    Decimal m_baseICMS;
    bool m_temLinha = false, m_editavel = true;
};
