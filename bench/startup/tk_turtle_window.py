#!/usr/bin/python3
"""The reference for start-up: a Tk window holding a turtle screen of the
canvas's size (980 × 700), as the smallest program of this kind shows."""
import turtle

screen = turtle.Screen()
screen.setup(1500, 920)
screen.screensize(980, 700)
screen.title("Tk turtle reference")
turtle.mainloop()
