/*
 * Marks the focused field of a form with a thin bar and gives names to its unnamed controls.
 * InstalarFocoSublinhado names the controls first and then creates one bar as a child of the form.
 * From then on the application's focusChanged signal drives FocoMudou, which asks
 * SublinhadoAparece about the class names and either hides the bar or moves it under the control.
 */
#include "ui/kit/FocoSublinhado.h"

#include "ui/kit/Tema.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

// The exclusions come first because they would otherwise match below: a QLineEdit inside a
// TCampoData contains \"Edit\" but gets no bar. The parent fragments are compared in upper case,
// the control's own fragments with exact case.
bool SublinhadoAparece(const QString& classe, bool temPai, const QString& classeDoPai) {
    if (!temPai) return false;
    if (classeDoPai == QLatin1String("TCaixaCampo") || classeDoPai == QLatin1String("TCampoData")) return false;
    if (classe == QLatin1String("TCampoLista") || classe == QLatin1String("TCampoData")) return false;
    const QString pai = classeDoPai.toUpper();
    if (pai.contains(QLatin1String("LINHAFORMA")) || pai.contains(QLatin1String("CAMPOVALOR"))) return false;
    for (const char* k : {"Edit", "Combo", "Memo", "Lookup"})
        if (classe.contains(QLatin1String(k))) return true;
    return false;
}

QString PrefixoDoNome(const QWidget* c) {
    const QString classe = QString::fromLatin1(c->metaObject()->className());
    static const QList<QPair<QString, QString>> fixos = {
        {"TPainelBS", "painel"}, {"TBotaoBS", "botao"}, {"TBotaoIcone", "botaoIcone"}, {"TAbasBS", "abas"},
        {"TCaixaCampo", "caixa"}, {"TCampoLista", "lista"}, {"TCampoData", "data"}};
    for (const auto& f : fixos)
        if (classe == f.first) return f.second;
    // QLabel derives from QFrame, so it has to be tested before the next rule would call it a
    // panel.
    if (qobject_cast<const QLabel*>(c)) return QStringLiteral("rotulo");
    // Scroll areas, such as text boxes, are frames too, but they go on to the class-name rule.
    if (c->inherits("QFrame") && !c->inherits("QAbstractScrollArea")) return QStringLiteral("painel");
    // Other classes: the class name without its library prefix, first letter lower case.
    QString n = classe.section(QLatin1String("::"), -1);
    // The prefix goes only when a capital follows it: QLineEdit becomes lineEdit, while Tabela
    // keeps its T and becomes tabela.
    if (n.size() > 1 && (n[0] == 'T' || n[0] == 'Q') && n[1].isUpper()) n = n.mid(1);
    if (!n.isEmpty()) n[0] = n[0].toLower();
    return n;
}

namespace {
// Walks depth first with one counter for the whole form. Child windows are skipped together with
// everything inside them.
void NomearRecursivo(QWidget* form, QWidget* w, int& contador) {
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow()) continue;
        if (c->objectName().isEmpty()) {
            const QString prefixo = PrefixoDoNome(c);
            // Numbers whose name is already taken are passed over; once the counter is beyond 9999
            // the remaining controls stay unnamed.
            while (contador <= 9999) {
                ++contador;
                const QString nome = prefixo + QString::number(contador);
                if (!form->findChild<QObject*>(nome)) {
                    c->setObjectName(nome);
                    break;
                }
            }
        }
        NomearRecursivo(form, c, contador);
    }
}
}

void NomearControles(QWidget* form) {
    if (!form) return;
    int contador = 0;
    NomearRecursivo(form, form, contador);
}

TFocoSublinhado::TFocoSublinhado(QWidget* form) : QWidget(form), m_form(form) {
    // Having a name from the start keeps a later NomearControles from numbering the bar as a
    // control.
    setObjectName(QStringLiteral("focoSublinhado"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnabled(false);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) { FocoMudou(novo); });
}

void TFocoSublinhado::FocoMudou(QWidget* novo) {
    if (!m_form) return hide();
    if (novo && novo->window() != m_form->window()) return;   // another window's focus
    // A null control, as when the application loses focus, ends in hiding the bar.
    const QWidget* pai = novo ? novo->parentWidget() : nullptr;
    const bool aparece = novo && m_form->isAncestorOf(novo) &&
                         SublinhadoAparece(QString::fromLatin1(novo->metaObject()->className()), pai != nullptr,
                                           pai ? QString::fromLatin1(pai->metaObject()->className()) : QString());
    if (!aparece) return hide();
    // The control may be nested in panels, so its bottom left corner is translated to form
    // coordinates.
    const QPoint p = novo->mapTo(m_form, QPoint(0, novo->height()));
    setGeometry(p.x(), p.y(), novo->width(), 2);
    show();
    raise();
}

void TFocoSublinhado::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QCor(Neutro::Azul));
}

TFocoSublinhado* InstalarFocoSublinhado(QWidget* form) {
    NomearControles(form);
    auto* f = new TFocoSublinhado(form);
    // On a second installation the new bar gives up the name, so a search by it still finds the
    // first one.
    if (form->findChildren<QObject*>(QStringLiteral("focoSublinhado")).size() > 1) f->setObjectName(QString());
    return f;
}
