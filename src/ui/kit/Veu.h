#pragma once
// The veil: a translucent black layer over the form behind a modal window.
// Here it is an overlay child of the covered window, which covers exactly its
// client area and follows it when refitted.
#include <QPointer>
#include <QRect>
#include <QWidget>

extern bool VeuLigado;
extern int AlfaDoVeu;

class TVeu : public QWidget {
    Q_OBJECT
public:
    explicit TVeu(QWidget* form);
    ~TVeu() override;
    QWidget* Form() const { return m_form; }
    // Screen rectangle left uncovered (empty: none).
    void DefinirRecorte(const QRect& telaRecorte);
    QRect Recorte() const { return m_recorte; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<QWidget> m_form;
    QRect m_recorte;
};

TVeu* EscurecerFundo();
TVeu* EscurecerFundoExceto(const QRect& recorte);
// Veil over a given form (the routines above pick the active one).
TVeu* EscurecerForm(QWidget* form, const QRect& recorte = {});
void ClarearFundo(TVeu*& veu);
void AjustarVeu(TVeu* veu, const QRect& recorte);
bool FormTemVeu(const QWidget* form);
