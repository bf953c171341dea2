/*
 * Collects what the subsystems register and answers lookups by name. Each kind of row is checked
 * before it is stored, and a bad or repeated one throws std::logic_error with the registry
 * unchanged. Screens and cards are read from here directly; layouts and notifications take a
 * second step, where the Instalar methods pass them on, so those must run after the registrations.
 */
#include "ui/shell/RegistroShell.h"

#include "ui/notifications/ConfigVisual.h"
#include "ui/notifications/Notificacoes.h"

#include <stdexcept>

void TRegistroShell::Adicionar(TTelaRegistrada tela) {
    if (tela.item.isEmpty()) throw std::logic_error("registro de tela sem o nome do item de menu");
    if (m_indice.contains(tela.item))
        throw std::logic_error(("item de menu registrado duas vezes: " + tela.item).toStdString());
    if (tela.permissao.isEmpty()) tela.permissao = tela.item;
    // A Comando needs executar and the other two forms need fabrica; a row with only the wrong one
    // is refused.
    const bool temFabrica = tela.forma == TFormaTela::Comando ? bool(tela.executar) : bool(tela.fabrica);
    if (!temFabrica) throw std::logic_error(("registro sem fabrica: " + tela.item).toStdString());
    // The size before the append is the new row's position. Rows are never removed or reordered,
    // so the stored positions stay right.
    m_indice.insert(tela.item, m_telas.size());
    m_telas << std::move(tela);
}

void TRegistroShell::Aba(const QString& item, const QString& permissao, TFabricaTela fabrica) {
    Adicionar({item, permissao, TFormaTela::Aba, std::move(fabrica), {}});
}

void TRegistroShell::Modal(const QString& item, const QString& permissao, TFabricaTela fabrica) {
    Adicionar({item, permissao, TFormaTela::Modal, std::move(fabrica), {}});
}

void TRegistroShell::Comando(const QString& item, TExecutarComando executar) {
    Adicionar({item, {}, TFormaTela::Comando, {}, std::move(executar)});
}

// The pointer leads into m_telas, so a later Adicionar may invalidate it.
const TTelaRegistrada* TRegistroShell::Achar(const QString& item) const {
    const auto it = m_indice.constFind(item);
    return it == m_indice.constEnd() ? nullptr : &m_telas[*it];
}

QStringList TRegistroShell::Itens() const {
    QStringList r;
    for (const TTelaRegistrada& t : m_telas) r << t.item;
    return r;
}

void TRegistroShell::Layout(const QString& modelo, TFabricaLayout fabrica) {
    // " RelMarca.fr3 " and "relmarca.fr3" share one key, while the trimmed name keeps its own case
    // for the loader.
    const QString chave = modelo.trimmed().toLower();
    if (chave.isEmpty() || !fabrica) throw std::logic_error("layout de relatorio sem nome ou sem fabrica");
    if (m_layouts.contains(chave)) throw std::logic_error(("layout registrado duas vezes: " + modelo).toStdString());
    m_layouts.insert(chave, {modelo.trimmed(), std::move(fabrica)});
}

QStringList TRegistroShell::Layouts() const {
    QStringList r;
    for (const auto& l : m_layouts) r << l.first;
    return r;
}

void TRegistroShell::InstalarLayouts() const {
    for (const auto& l : m_layouts) RegistrarLayout(l.first, l.second);
}

void TRegistroShell::Card(TCardRegistrado card) {
    if (card.painel.isEmpty()) throw std::logic_error("card do inicio sem nome");
    for (const TCardRegistrado& c : m_cards)
        if (c.painel == card.painel) throw std::logic_error(("card registrado duas vezes: " + card.painel).toStdString());
    // A panel outside the catalogue gets the catalogue's size, one past the last position, and so
    // sorts after the known ones.
    auto posicao = [](const QString& painel) {
        const QList<TCardPainel> catalogo = TConfigCards::Catalogo();
        for (int i = 0; i < catalogo.size(); ++i)
            if (catalogo[i].Painel.compare(painel, Qt::CaseInsensitive) == 0) return i;
        return int(catalogo.size());
    };
    const int minha = posicao(card.painel);
    // With cards at positions 0, 2 and 5, a new one at 3 goes in at index 2. Passing over equal
    // positions keeps uncatalogued cards in the order added.
    int i = 0;
    while (i < m_cards.size() && posicao(m_cards[i].painel) <= minha) ++i;
    m_cards.insert(i, std::move(card));
}

void TRegistroShell::Notificacao(const QString& id, const QString& descricao, std::function<void(TCentralNotificacoes&)> avaliar) {
    if (id.trimmed().isEmpty() || !avaliar) throw std::logic_error("notificacao sem id ou sem avaliacao");
    for (const TFonte& f : m_fontes)
        if (f.id.compare(id, Qt::CaseInsensitive) == 0)
            throw std::logic_error(("notificacao registrada duas vezes: " + id).toStdString());
    m_fontes << TFonte{id.trimmed(), descricao, std::move(avaliar)};
}

QStringList TRegistroShell::Notificacoes() const {
    QStringList r;
    for (const TFonte& f : m_fontes) r << f.id;
    return r;
}

void TRegistroShell::InstalarNotificacoes() const {
    for (const TFonte& f : m_fontes) TCentralNotificacoes::RegistrarFonte(f.id, f.descricao, f.avaliar);
}
