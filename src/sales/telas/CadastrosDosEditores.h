#pragma once
// The registers the order and quote editors open on the way: F6/F8 a new
// product, F7/F9 a new person, with their footer buttons "F8 · Produtos" and
// "F9 · Pessoas". A register opened here is modal; its button is disabled
// while it is shown.
#include <QString>

class QKeyEvent;
class QWidget;
class TBotaoBS;
class TDados;

class TCadastrosDoEditor {
public:
    // `area` names the editor in the log. With `soComPermissao` each button
    // (and its keys) exists only for the users the menus let see that
    // register (TDados::vLiberaProduto, vLiberaPessoa).
    TCadastrosDoEditor(TDados& dados, QWidget* editor, const QString& area, bool soComPermissao);
    // Adds the two buttons to the editor's footer.
    void CriarBotoes(QWidget* barra, const QString& dicaProdutos, const QString& dicaPessoas);
    // F6 to F9: true when the key was one of them (and consumed).
    bool Tecla(QKeyEvent* e);
    void NovoProduto();
    void NovaPessoa();
    // A line's product in its register, for the users allowed to change products.
    void AlterarProduto(int produto);

    TBotaoBS *btnProdutos = nullptr, *btnPessoas = nullptr;

private:
    bool PodeProduto() const;
    bool PodePessoa() const;
    TDados& d;
    QWidget* m_editor;
    QString m_area;
    bool m_soComPermissao;
};
