#pragma once
// The list and date fields bound to a field of a data source.
#include "ui/kit/Campos.h"
#include "ui/kit/FonteDados.h"

// Stored value of item i: empty outside the items, its key when there is
// one, else its text.
QString ValorDoItem(const QStringList& itens, const QStringList& chaves, int i);
// The item a field's value chooses (-1 none): a null value picks the item
// whose key is empty (when there are keys); otherwise the first item whose
// stored value equals the field's text, trimmed and without case.
int EscolhaPeloValor(const QVariant& valor, bool temCampo, const QStringList& itens, const QStringList& chaves);

class TCampoListaDB : public TCampoLista {
    Q_OBJECT
public:
    explicit TCampoListaDB(QWidget* pai = nullptr);
    void Definir(const QStringList& itens, const QStringList& chaves);
    QStringList Chaves() const { return m_chaves; }
    void SetChaves(const QStringList& chaves);
    QString DataField() const { return m_campo; }
    void SetDataField(const QString& campo);
    TFonteDados* DataSource() const { return m_fonte; }
    void SetDataSource(TFonteDados* fonte);
    QVariant Campo() const;
    void Sincronizar();
    void SetItemIndex(int n) override;

private:
    QPointer<TFonteDados> m_fonte;
    QString m_campo;
    QStringList m_chaves;
    bool m_gravando = false;
};

class TCampoDataDB : public TCampoData {
    Q_OBJECT
public:
    explicit TCampoDataDB(QWidget* pai = nullptr);
    QString DataField() const { return m_campo; }
    void SetDataField(const QString& campo);
    TFonteDados* DataSource() const { return m_fonte; }
    void SetDataSource(TFonteDados* fonte);
    void SetData(const QDate& d) override;
    // Clearing the control also clears the bound field, so a cleared date is
    // not saved with the record's old value.
    void Limpar() override;
    void Sincronizar();

private:
    void Gravar(const QVariant& v);
    QPointer<TFonteDados> m_fonte;
    QString m_campo;
    bool m_gravando = false;
};
