#pragma once
// The counting cards of the back-office lists: one card a situation, its
// number and caption; a click on the card, the number or the caption chooses
// it. The chosen card is filled with its colour and its texts take the
// colour that reads on it; the others are lightened 80 % toward white with a
// border lightened 55 % and their texts in the card's colour.
#include "ui/kit/Tema.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QWidget;
class TPainelBS;

struct TCartaoSituacao {
    QString Rotulo, Dica;
    TCor Cor;
};

class TCartoesDeSituacao : public QObject {
    Q_OBJECT
public:
    TCartoesDeSituacao(QWidget* dono, QHBoxLayout* linha, std::vector<TCartaoSituacao> cartoes, std::function<void(int)> aoEscolher);
    void Pintar(int escolhido);
    int Escolhido() const { return m_escolhido; }
    std::vector<TPainelBS*> FCartaoSit;
    std::vector<QLabel*> FNumSit, FRotSit;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::vector<TCartaoSituacao> m_cartoes;
    std::function<void(int)> m_aoEscolher;
    int m_escolhido = 0;
};
