#pragma once
// "Controle de Permissões": the flags of each user on each screen, by menu.
#include "access/Permissoes.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QWidget;
class TAbasBS;
class TGradeBS;
class TModeloConsulta;

class TfrmPermissoes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPermissoes(QWidget* owner = nullptr);
    TGradeBS* usuarios = nullptr;
    TAbasBS* abasMenu = nullptr;
    TGradeBS* grade = nullptr;
    TPermissoes& Regras() { return m_regras; }
    // The box over the grid's column of that flag (VISUALIZAR, INCLUIR, ...).
    QCheckBox* CaixaDaColuna(int i) const { return m_caixas.value(i); }
    // Chooses the user on that row of the users' grid.
    void EscolherUsuario(int linha);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Mostrar();
    void MarcouCelula(const QModelIndex& i);
    void ArrumarCaixas();
    TPermissoes m_regras;
    TModeloConsulta* m_modeloUsuarios = nullptr;
    TModeloConsulta* m_modeloTelas = nullptr;
    QWidget* m_faixaCaixas = nullptr;
    QList<QCheckBox*> m_caixas;
    bool m_mostrando = false;
};
