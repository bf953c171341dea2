/*
 * Binds the list and date fields to one field of a data source, in both directions. A change in
 * the source reaches Sincronizar, which shows the current value through the base class setters; a
 * choice made in the control goes through the overridden setters, which write it back. The
 * m_gravando flag keeps the two paths from feeding each other.
 */
#include "ui/kit/CamposDB.h"

#include <QDateTime>

QString ValorDoItem(const QStringList& itens, const QStringList& chaves, int i) {
    if (i < 0 || i >= itens.size()) return {};
    // Keys may be fewer than items: with three items and two keys, item 2 is stored as its own
    // text.
    return i < chaves.size() ? chaves[i] : itens[i];
}

int EscolhaPeloValor(const QVariant& valor, bool temCampo, const QStringList& itens, const QStringList& chaves) {
    if (!temCampo) return -1;
    // A null value selects the first item whose key is present and empty; without keys it selects
    // nothing.
    if (valor.isNull() || !valor.isValid()) {
        if (chaves.isEmpty()) return -1;
        for (int i = 0; i < itens.size(); ++i)
            if (i < chaves.size() && chaves[i].isEmpty()) return i;
        return -1;
    }
    // With keys "A" and "I", a stored " i " is trimmed, matches without regard to case and gives
    // index 1.
    const QString texto = valor.toString().trimmed();
    for (int i = 0; i < itens.size(); ++i)
        if (ValorDoItem(itens, chaves, i).trimmed().compare(texto, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// ---- List --------------------------------------------------------------

TCampoListaDB::TCampoListaDB(QWidget* pai) : TCampoLista(pai) {}

void TCampoListaDB::Definir(const QStringList& itens, const QStringList& chaves) {
    // Items go first because SetChaves synchronizes against both lists.
    SetItens(itens);
    SetChaves(chaves);
}

void TCampoListaDB::SetChaves(const QStringList& chaves) {
    m_chaves = chaves;
    Sincronizar();
}

void TCampoListaDB::SetDataField(const QString& campo) {
    m_campo = campo;
    Sincronizar();
}

void TCampoListaDB::SetDataSource(TFonteDados* fonte) {
    if (m_fonte) m_fonte->disconnect(this);
    m_fonte = fonte;
    if (fonte)
        connect(fonte, &TFonteDados::DadosMudaram, this, [this] {
            if (!m_gravando) Sincronizar();
        });
    Sincronizar();
}

QVariant TCampoListaDB::Campo() const { return m_fonte ? m_fonte->Valor(m_campo) : QVariant(); }

void TCampoListaDB::Sincronizar() {
    const bool temCampo = m_fonte && m_fonte->TemCampo(m_campo) && !m_fonte->Vazio();
    const int i = EscolhaPeloValor(Campo(), temCampo, Itens(), m_chaves);
    if (i == ItemIndex()) return;
    // Following the source is not a user's choice, so OnTrocar stays silent; the qualified call
    // bypasses the override that would write back.
    const QSignalBlocker bloqueio(this);
    TCampoLista::SetItemIndex(i);
}

void TCampoListaDB::SetItemIndex(int n) {
    if (!m_gravando && m_fonte && m_fonte->PodeGravar(m_campo)) {
        // DadosMudaram raised during the write is ignored, so the old index stays until
        // GuardarIndice.
        m_gravando = true;
        const bool gravou = m_fonte->Gravar(m_campo, ValorDoItem(Itens(), m_chaves, n));
        m_gravando = false;
        if (gravou) {
            GuardarIndice(n);
            return;
        }
    }
    TCampoLista::SetItemIndex(n);
}

// ---- Date --------------------------------------------------------------

TCampoDataDB::TCampoDataDB(QWidget* pai) : TCampoData(pai) {}

void TCampoDataDB::SetDataField(const QString& campo) {
    m_campo = campo;
    Sincronizar();
}

void TCampoDataDB::SetDataSource(TFonteDados* fonte) {
    if (m_fonte) m_fonte->disconnect(this);
    m_fonte = fonte;
    if (fonte)
        connect(fonte, &TFonteDados::DadosMudaram, this, [this] {
            if (!m_gravando) Sincronizar();
        });
    Sincronizar();
}

void TCampoDataDB::Sincronizar() {
    const QVariant v = m_fonte ? m_fonte->Valor(m_campo) : QVariant();
    // Makes Gravar return at once if the base setters lead back to the overrides.
    m_gravando = true;
    if (v.isNull() || !v.isValid()) TCampoData::Limpar();
    else TCampoData::SetData(v.toDate());
    m_gravando = false;
}

void TCampoDataDB::Gravar(const QVariant& v) {
    if (m_gravando || !m_fonte || !m_fonte->PodeGravar(m_campo)) return;
    m_gravando = true;
    m_fonte->Gravar(m_campo, v);
    m_gravando = false;
}

void TCampoDataDB::SetData(const QDate& d) {
    TCampoData::SetData(d);
    Gravar(QDateTime(d, QTime(0, 0)));
}

void TCampoDataDB::Limpar() {
    TCampoData::Limpar();
    Gravar(QVariant());
}
