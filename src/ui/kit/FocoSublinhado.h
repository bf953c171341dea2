#pragma once
// The focus underline every form installs: a 2-pixel blue bar under the
// focused edit, combo or memo, hidden for controls that draw their own focus.
#include <QPointer>
#include <QWidget>

// Whether the underline shows for a focused control, from class names.
bool SublinhadoAparece(const QString& classe, bool temPai, const QString& classeDoPai);
// Gives the unnamed controls of a form names made of a prefix of their kind
// and one counter shared by all kinds (painel1, botao2, lineEdit3, ...).
void NomearControles(QWidget* form);
QString PrefixoDoNome(const QWidget* controle);

class TFocoSublinhado : public QWidget {
    Q_OBJECT
public:
    explicit TFocoSublinhado(QWidget* form);
    QWidget* Form() const { return m_form; }
    // Reacts to a change of the focused control.
    void FocoMudou(QWidget* novo);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointer<QWidget> m_form;
};

TFocoSublinhado* InstalarFocoSublinhado(QWidget* form);
