/*
 * Turns menu names into what the side bar shows: icons, count badges and the top item above an
 * entry. Both lookups rest on Caminho, a depth-first search that returns the names from the top
 * item down to the match. The badges walk that whole path, while TopoDoItem needs just its first
 * name.
 */
#include "app/mainwindow/Navegacao.h"

#include <functional>

const QList<TIconeMenu>& IconesDoMenuLateral() {
    static const QList<TIconeMenu> icones = {
        {"MnPessoas", QString(QChar(0xF0C0)), 0x795548},    {"MnEstoque", QString(QChar(0xF468)), 0xD39E00},
        {"MnCompras", QString(QChar(0xF4DE)), 0x607D8B},    {"MnVendas", QString(QChar(0xF290)), 0x198754},
        {"MnOS", QString(QChar(0xF7D9)), 0xFD7E14},         {"MnFinanceiro", QString(QChar(0xF555)), 0xDC3545},
        {"MnFiscal", QString(QChar(0xF570)), 0x6610F2},     {"MnRelatorios", QString(QChar(0xF200)), 0x9553DB},
        {"MnAcesso", QString(QChar(0xF084)), 0x0BACCE},     {QString::fromUtf8("MnConfigurações"), QString(QChar(0xF013)), 0x6C757D},
        {"MnAjuda", QString(QChar(0xF059)), 0x12827D},
    };
    return icones;
}

namespace {
// The path of names from the top to the item, or empty.
QStringList Caminho(const QList<TItemMenu>& arvore, const QString& nome) {
    QStringList caminho;
    // caminho holds the branch being searched: a name is pushed on entry and popped when its
    // subtree fails, so a hit leaves just the ancestors and the match. The first match in tree
    // order wins.
    std::function<bool(const TItemMenu&)> andar = [&](const TItemMenu& i) {
        caminho << i.nome;
        if (i.nome.compare(nome, Qt::CaseInsensitive) == 0) return true;
        for (const TItemMenu& f : i.filhos)
            if (andar(f)) return true;
        caminho.removeLast();
        return false;
    };
    for (const TItemMenu& t : arvore)
        if (andar(t)) return caminho;
    return {};
}
}

QList<TPastilhaMenu> PastilhasDasNotificacoes(const QList<TItemMenu>& arvore,
                                              const QList<QPair<QString, TNivelNotificacao>>& acoes) {
    struct TConta {
        QString nome;
        int quantas = 0;
        TNivelNotificacao nivel = TNivelNotificacao::nvSucesso;
    };
    QList<TConta> contas;
    for (const auto& [menu, nivel] : acoes) {
        if (menu.trimmed().isEmpty()) continue;
        // A name missing from the tree gives an empty path and so no badge. With B and C under A,
        // a warning on B and a critical on C give A a red 2, B an amber 1 and C a red 1.
        for (const QString& nome : Caminho(arvore, menu.trimmed())) {
            auto it = std::find_if(contas.begin(), contas.end(),
                                   [&](const TConta& c) { return c.nome.compare(nome, Qt::CaseInsensitive) == 0; });
            if (it == contas.end()) {
                contas << TConta{nome, 0, nivel};
                it = contas.end() - 1;
            }
            ++it->quantas;
            // Raising the level this way needs the enum's values to grow with severity.
            if (int(nivel) > int(it->nivel)) it->nivel = nivel;
        }
    }
    QList<TPastilhaMenu> r;
    for (const TConta& c : contas) {
        const TCor cor = c.nivel == TNivelNotificacao::nvCritico ? 0xDC3545 : c.nivel == TNivelNotificacao::nvAviso ? 0xB98900 : 0x0D6EFD;
        r << TPastilhaMenu{c.nome, QString::number(c.quantas), cor};
    }
    return r;
}

const TItemMenu* TopoDoItem(const QList<TItemMenu>& arvore, const QString& nome) {
    const QStringList caminho = Caminho(arvore, nome);
    if (caminho.isEmpty()) return nullptr;
    // The path's names were copied from this same tree, so an exact comparison finds the item even
    // when nome differs in case. The pointer leads into arvore and is valid only while that list
    // lives unchanged.
    for (const TItemMenu& t : arvore)
        if (t.nome == caminho.first()) return &t;
    return nullptr;
}
